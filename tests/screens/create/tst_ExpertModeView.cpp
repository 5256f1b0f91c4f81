/*
 * Tests the expert-mode panel of the create screen by clicking and typing into its widgets. init()
 * shows a recording screen and gives it a column container, and buildPanel() puts a visible panel
 * into that container. What the panel reports is appended as short strings to m_screen->calls, so
 * a test can compare both the content and the order of the reports. Pictures come from a scripted
 * picker registered in UiServices, and its outcome is checked after the fixture's main queue has
 * been run by hand. Tests that flip a switch or prepare a state clear the recorded calls when they
 * want to see only what follows.
 */
#include "ExpertModeRecorder.h"
#include "core/model/RandomPromptList.h"
#include "platform/MainQueue.h"
#include "platform/ManualMainQueue.h"
#include "platform/PreferencesStore.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/PresentationContainer.h"
#include "platform/ui/ScriptedImagePicker.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewAlpha.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/create/ExpertModeView.h"
#include "screens/create/FrostedContainerView.h"
#include "screens/create/PopUpListRow.h"
#include "screens/create/PopUpListViewController.h"
#include "screens/create/TrackSlider.h"
#include "screens/library/ModifiersListViewController.h"
#include "screens/library/PromptStyleListViewController.h"
#include "shell/theme/AppColor.h"
#include "shell/widgets/CustomSwitch.h"
#include "shell/widgets/Spotlight.h"
#include "shell/widgets/TileImageView.h"
#include "shell/widgets/ViewTag.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using AIArtDataModel::AIStabileEngine;
using AIArtDataModel::AspectRatio;
using AIArtDataModel::SamplerEngine;

// Qt Test calls init() and cleanup() around each test function, and around each row where a
// _data() partner exists, so no panel, recorder or picker script carries over from one row to the
// next.
class TestExpertModeView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void aNewPanelShowsTheDefaultsWithBothSwitchesOn();
    void aRebuiltPanelShowsTheStoredSettingsWithoutReportingThem();
    void showingReadsTheSliderTitlesAndHidingFadesOut();
    void styleRowIsBlueForAStyleAndFrostedForNone();
    void seedFieldReportsItsNumber_data();
    void seedFieldReportsItsNumber();
    void seedTextsReadAsNumbers_data();
    void seedTextsReadAsNumbers();
    void seedSwitchEmptiesTheFieldAndResetsTheSeedEitherWay();
    void samplerSwitchResetsTheSamplerToAutomaticEitherWay();
    void aspectRatioButtonsReportTheirRatio_data();
    void aspectRatioButtonsReportTheirRatio();
    void engineRowOpensItsListAndForwardsTheChoice();
    void samplerRowOpensItsListOnlyWithTheSwitchOff();
    void stepsRowUpdatesItsTitleAsTheSliderMoves();
    void aTapOutsideAPopUpClearsTheRowAndForwardsTheDismissal();
    void eachPopUpIsMadeOnceWithItsStartingValue();
    void removingTheInputImageHidesItAndReportsNone();
    void anEmptyInputImageRowOpensThePhotoLibrary_data();
    void anEmptyInputImageRowOpensThePhotoLibrary();
    void replacingTheInputImageClosesThePopUpThenOpensThePhotoLibrary();
    void withoutATopMostScreenNothingOpens();
    void styleRowOpensTheStyleListFullScreen();
    void modifiersRowOpensTheModifiersListWithThePrompt_data();
    void modifiersRowOpensTheModifiersListWithThePrompt();
    void randomRowAppliesAnEntryOfTheRandomPromptList_data();
    void randomRowAppliesAnEntryOfTheRandomPromptList();

private:
    // A tap on a switch; the switch reports its new state once its thumb has arrived.
    static bool flip(CustomSwitch *control);
    // Without arguments this gives a panel with default settings and the "none" style. The panel
    // comes back already shown and laid out, so a test that needs the hidden starting state has to
    // call ExpertModeView::build() itself.
    ExpertModeView *buildPanel(const StabilityAiData &data = StabilityAiData(),
        const std::optional<StyleDataModel> &style = StyleDataModel::noneStyle());

    // Owns the window and the hand-run main queue of the current test. The plain pointers below
    // are set anew by init() and must not be used once cleanup() has reset the fixture.
    std::unique_ptr<ScreenFixture> m_fixture;
    ExpertModeRecorder *m_screen = nullptr;
    // A Qt child of m_screen, so it is deleted together with that screen and needs no clean-up of
    // its own.
    QWidget *m_container = nullptr;
    // Shared with UiServices: the panel asks the service for a picker, while the test keeps this
    // handle to script the next answer and to read which sources were opened.
    std::shared_ptr<ScriptedImagePicker> m_picker;
    // The pickers the panel opens read the cached catalogues: never the user's own preferences.
};

void TestExpertModeView::init()
{
    // The fixture has to exist before show() can put the recorder on screen, and m_screen has to
    // exist before it can be the parent of the container.
    m_fixture = std::make_unique<ScreenFixture>();
    m_picker = std::make_shared<ScriptedImagePicker>();
    // Registered before a panel exists, so that a tap on the input image row ends up at the
    // scripted answer.
    UiServices::setImagePicker(m_picker);
    m_screen = m_fixture->show(new ExpertModeRecorder);
    // The create screen's expertModeContainerView: a column the panel goes into.
    m_container = new QWidget(m_screen);
    m_container->setObjectName(QStringLiteral("expertModeContainerView"));
    auto *layout = new QVBoxLayout(m_container);
    // With margins the panel would be narrower than its container, and the width comparison in the
    // first test would fail.
    layout->setContentsMargins(0, 0, 0, 0);
    // The container is exactly as tall as a full panel, so the layout neither squeezes nor
    // stretches it and its height can be compared with fullHeight.
    m_container->setGeometry(0, 60, 390, ExpertModeView::fullHeight);
    m_container->show();
}

void TestExpertModeView::cleanup()
{
    // The window goes first and the service is emptied afterwards, so the screens are torn down
    // while a picker is still registered. m_picker itself keeps its object until the next init()
    // replaces it.
    m_fixture.reset();
    UiServices::setImagePicker(nullptr);
}

bool TestExpertModeView::flip(CustomSwitch *control)
{
    // The spy is attached before the click, so a signal sent during the click is counted as well
    // as one sent later by the animation.
    QSignalSpy changed(control, &CustomSwitch::valueChanged);
    QTest::mouseClick(control, Qt::LeftButton);
    // Keeps the event loop running until the one signal has come, and gives false on a timeout.
    // Callers wrap the call in QVERIFY, because everything they check next depends on the new
    // switch state.
    return QTest::qWaitFor([&changed] { return changed.count() == 1; });
}

ExpertModeView *TestExpertModeView::buildPanel(
    const StabilityAiData &data, const std::optional<StyleDataModel> &style)
{
    // The same recorder is passed for two roles here and becomes the modifier delegate below, so
    // all reports land in one list and their order can be compared.
    ExpertModeView *panel = ExpertModeView::build(m_container, m_screen, m_screen, style, data);
    panel->modifierDelegate = m_screen;
    // build() leaves the panel hidden with alpha 0. Without this call the visibility checks would
    // fail and the clicks would go to a hidden widget.
    panel->setShouldHide(false);
    // Qt would normally lay the container out on a later event. Activating the layout now gives
    // the panel its final size before the test reads it or clicks on it.
    m_container->layout()->activate();
    return panel;
}

void TestExpertModeView::aNewPanelShowsTheDefaultsWithBothSwitchesOn()
{
    ExpertModeView *panel = buildPanel();
    QCOMPARE(panel->parentWidget(), m_container);
    QCOMPARE(panel->height(), ExpertModeView::fullHeight);
    QCOMPARE(panel->width(), m_container->width());
    QVERIFY(panel->seedCustomSwitch->isOn());
    QVERIFY(panel->sampleEngineCustomSwitch->isOn());
    QCOMPARE(panel->seedCustomSwitch->parentWidget(), panel->seedSwitchContainerView);
    QCOMPARE(panel->sampleEngineCustomSwitch->parentWidget(), panel->clipGuidanceSwitchContainerView);
    // A switch that is on means the app chooses: the seed field is locked at "0" here, and the
    // sampler button further down is locked with the label "Automatic".
    QVERIFY(!panel->seedNumberTextField->isEnabled());
    QCOMPARE(panel->seedNumberTextField->text(), QStringLiteral("0"));
    QVERIFY(!panel->samplingEngineButton->isEnabled());
    QCOMPARE(panel->samplerEngineLabel->text(), QStringLiteral("Automatic"));
    QCOMPARE(panel->stableEngineButton->text(), QStringLiteral("Stable Diffusion v1.5"));
    QVERIFY(panel->ratioButton_1_1->isChecked());
    QCOMPARE(panel->ratioButtonsCollection.size(), 4);
    QVERIFY(!panel->inputImageView->isVisible());
    QVERIFY(panel->seedTitleLabel->text().contains(QLatin1String("The seed used to generate your image")));
    QVERIFY(
        panel->samplerTitleLabel->text().contains(QLatin1String("The method that draws the picture out of")));
    // Building and showing a panel must not count as user input. If it did, opening the panel
    // would already send values to the delegate.
    QVERIFY(m_screen->calls.isEmpty());
}

void TestExpertModeView::aRebuiltPanelShowsTheStoredSettingsWithoutReportingThem()
{
    // Each value differs from the default, so a row that was left unfilled shows up as a failure.
    // A seed of 1234 and a named sampler also force both switches off, because on stands for a
    // random seed and the automatic sampler.
    StabilityAiData data;
    data.seed = 1234;
    data.samplingEngine = SamplerEngine::k_euler;
    data.inferenceEngineModel = AIStabileEngine::diffusion_768_v2_1;
    // A ratio made from a size belongs to the custom button, so 640 by 896 must check that one and
    // leave 1:1, the default, unchecked.
    data.setAspectRatio(AspectRatio::custom(QSizeF(640, 896)));
    QImage start(32, 24, QImage::Format_RGB32);
    start.fill(Qt::darkCyan);
    data.inputImage = start;
    ExpertModeView *panel = buildPanel(data);

    QVERIFY(!panel->seedCustomSwitch->isOn());
    QVERIFY(panel->seedNumberTextField->isEnabled());
    QCOMPARE(panel->seedNumberTextField->text(), QStringLiteral("1234"));
    QVERIFY(!panel->sampleEngineCustomSwitch->isOn());
    QVERIFY(panel->samplingEngineButton->isEnabled());
    QCOMPARE(panel->samplerEngineLabel->text(), QStringLiteral("Euler"));
    QCOMPARE(panel->stableEngineButton->text(), QStringLiteral("Stable Diffusion v2.1-768"));
    QVERIFY(panel->ratioCustomButton->isChecked());
    QVERIFY(!panel->ratioButton_1_1->isChecked());
    QVERIFY(panel->inputImageView->isVisible());
    // QImage compares size and pixels, so this holds for a copy of the picture too.
    QCOMPARE(panel->inputImageView->image(), start);
    QVERIFY2(
        m_screen->calls.isEmpty(), "filling the rows reports nothing, so the stored values stay in force");
}

void TestExpertModeView::showingReadsTheSliderTitlesAndHidingFadesOut()
{
    StabilityAiData data;
    data.steps = 45;
    data.cfgScale = 12;
    // Built directly, because buildPanel() would already have shown the panel and the hidden
    // starting state could not be seen.
    ExpertModeView *panel = ExpertModeView::build(m_container, m_screen, m_screen, std::nullopt, data);
    QCOMPARE(ViewAlpha::alpha(panel), 0.0);
    QVERIFY(panel->shouldHide);
    panel->setShouldHide(false);
    QVERIFY(panel->isVisible());
    QCOMPARE(ViewAlpha::alpha(panel), 1.0);
    // The titles are read after the panel was shown and join the row's name with the stored
    // number, so steps = 45 gives "Steps - 45".
    QCOMPARE(panel->stepsButton->text(), QStringLiteral("Steps - 45"));
    QCOMPARE(panel->cgfScaleButton->text(), QStringLiteral("CFG Scale - 12"));
    panel->setShouldHide(true);
    // Alpha alone would not be enough: a fully transparent widget still receives clicks in Qt,
    // which is why the panel must also become invisible.
    QCOMPARE(ViewAlpha::alpha(panel), 0.0);
    QVERIFY2(!panel->isVisible(), "a faded-out panel takes no taps");
}

void TestExpertModeView::styleRowIsBlueForAStyleAndFrostedForNone()
{
    ExpertModeView *panel = buildPanel();
    // The "none" style that buildPanel() passes by default gives the frosted look with a fully
    // transparent background colour.
    QVERIFY(panel->promptStyleContainerView->isFrosted());
    QCOMPARE(panel->promptStyleContainerView->backgroundColor().alpha(), 0);
    panel->setCurrentAIStyle(StyleDataModel {
        QStringLiteral("https://x/icon.png"), QStringLiteral("Anime"), QStringLiteral("anime style")});
    QColor blue = AppColor::color(AppColor::appBlueColor, panel);
    // The comparison includes the alpha channel, so the expected colour needs the same half
    // transparency as the row.
    blue.setAlphaF(0.5f);
    QCOMPARE(panel->promptStyleContainerView->backgroundColor(), blue);
    QCOMPARE(panel->promptStyleContainerView->cornerRadius(), 15.0);
    // Going back to "none" has to undo the blue completely, otherwise the row would still look as
    // if a style were chosen.
    panel->setCurrentAIStyle(StyleDataModel::noneStyle());
    QVERIFY(panel->promptStyleContainerView->isFrosted());
    QCOMPARE(panel->promptStyleContainerView->backgroundColor().alpha(), 0);
}

void TestExpertModeView::seedFieldReportsItsNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("lastCall");
    // The second column is the last report expected after Return. Refused keys are dropped one at
    // a time while the others stay: "12ab3" leaves 1, 2 and 3 in the field and reports 123, and
    // "-5" loses its minus and reports 5.
    QTest::newRow("a number") << "1234"
                              << "seed:1234";
    QTest::newRow("left empty") << ""
                                << "seed:0";
    QTest::newRow("letters are refused as typed") << "12ab3"
                                                  << "seed:123";
    QTest::newRow("a minus is refused") << "-5"
                                        << "seed:5";
}

void TestExpertModeView::seedFieldReportsItsNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, lastCall);
    ExpertModeView *panel = buildPanel();
    // The panel starts with the seed switch on and the field locked. Turning it off frees and
    // empties the field and reports seed 0 once.
    QVERIFY(flip(panel->seedCustomSwitch));
    QCOMPARE(m_screen->calls, QStringList {"seed:0"});
    QVERIFY(panel->seedNumberTextField->isEnabled());
    QCOMPARE(panel->seedNumberTextField->text(), QString());
    // Drops the report made by the switch, so that the check for a non-empty list below can only
    // be met by the typing or by Return.
    m_screen->calls.clear();

    panel->seedNumberTextField->setFocus();
    QTest::keyClicks(panel->seedNumberTextField, typed);
    QTest::keyClick(panel->seedNumberTextField, Qt::Key_Return);
    // Checked first because constLast() must not be called on an empty list.
    QVERIFY(!m_screen->calls.isEmpty());
    // Only the last report is compared, which leaves open how many reports the single keystrokes
    // make on the way.
    QCOMPARE(m_screen->calls.constLast(), lastCall);
}

void TestExpertModeView::seedTextsReadAsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seed");
    QTest::newRow("empty") << "" << qint64(0);
    // Leading zeros do not switch the reading to octal: "0042" is 42, not 34.
    QTest::newRow("leading zeros") << "0042" << qint64(42);
    QTest::newRow("eighteen digits") << "999999999999999999" << qint64(999999999999999999LL);
    // The largest signed 64-bit number has 19 digits, so the eighteen nines above fit, while these
    // twenty digits overflow and give 0 instead of a wrapped or clamped value.
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << qint64(0);
    // One unreadable character voids the whole text: "12a" gives 0, not 12.
    QTest::newRow("unreadable") << "12a" << qint64(0);
}

void TestExpertModeView::seedTextsReadAsNumbers()
{
    QFETCH(QString, text);
    QFETCH(qint64, seed);
    // seedValue() is static, so the conversion is tested without a panel. It covers texts the
    // field itself refuses, such as "12a".
    QCOMPARE(ExpertModeView::seedValue(text), seed);
}

void TestExpertModeView::seedSwitchEmptiesTheFieldAndResetsTheSeedEitherWay()
{
    StabilityAiData data;
    // A stored seed other than 0 makes the panel start with the switch off, so the first flip
    // below turns it on.
    data.seed = 77;
    ExpertModeView *panel = buildPanel(data);
    QVERIFY(!panel->seedCustomSwitch->isOn());
    QVERIFY(flip(panel->seedCustomSwitch)); // on: random seed
    QVERIFY(panel->seedCustomSwitch->isOn());
    QVERIFY(!panel->seedNumberTextField->isEnabled());
    QCOMPARE(panel->seedNumberTextField->text(), QString());
    QVERIFY(flip(panel->seedCustomSwitch)); // off again: the field is free
    QVERIFY(panel->seedNumberTextField->isEnabled());
    QCOMPARE(panel->seedNumberTextField->text(), QString());
    // Both directions report 0. The stored 77 is not brought back when the switch goes off again,
    // since the field is empty by then.
    QCOMPARE(m_screen->calls, (QStringList {"seed:0", "seed:0"}));
}

void TestExpertModeView::samplerSwitchResetsTheSamplerToAutomaticEitherWay()
{
    StabilityAiData data;
    // A named sampler makes the panel start with the switch off, so the first flip turns it on and
    // the second turns it off.
    data.samplingEngine = SamplerEngine::k_heun;
    ExpertModeView *panel = buildPanel(data);
    QVERIFY(flip(panel->sampleEngineCustomSwitch)); // on
    QVERIFY(!panel->samplingEngineButton->isEnabled());
    QCOMPARE(panel->samplerEngineLabel->text(), QStringLiteral("Automatic"));
    QVERIFY(flip(panel->sampleEngineCustomSwitch)); // off
    QVERIFY(panel->samplingEngineButton->isEnabled());
    QCOMPARE(m_screen->calls, (QStringList {"sampler:Automatic", "sampler:Automatic"}));
    // The list has to exist although its row was never tapped, and it must be checked before it is
    // read. Its own selection has to follow the reset too, otherwise it would open with Heun still
    // marked.
    QVERIFY(panel->samplerEngineListVC);
    QCOMPARE(panel->samplerEngineListVC->popUpDataVM.currentSamplerEngine,
        SamplerEngine(SamplerEngine::Automatic));
}

void TestExpertModeView::aspectRatioButtonsReportTheirRatio_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("call");
    // Qt Test fills the rows before init() runs, when there is no panel yet, so a button is named
    // by its object name and looked up later.
    QTest::newRow("1:1") << "ratioButton_1_1"
                         << "aspect:square";
    QTest::newRow("2:3") << "ratioButton_2_3"
                         << "aspect:ratio2_3";
    QTest::newRow("3:2") << "ratioButton_3_2"
                         << "aspect:ratio3_2";
    // With default settings the custom button reports a size of 512 by 512.
    QTest::newRow("custom") << "ratioCustomButton"
                            << "aspect:custom:512x512";
}

void TestExpertModeView::aspectRatioButtonsReportTheirRatio()
{
    QFETCH(QString, button);
    QFETCH(QString, call);
    ExpertModeView *panel = buildPanel();
    auto *tapped = panel->findChild<QPushButton *>(button);
    // An unknown object name gives null, which must not reach mouseClick().
    QVERIFY(tapped);
    QTest::mouseClick(tapped, Qt::LeftButton);
    // In the 1:1 row the tapped button is already checked when the panel is built. The tap must
    // still report its ratio, and the button must stay checked.
    QCOMPARE(m_screen->calls, QStringList {call});
    const QColor blue = AppColor::color(AppColor::appBlueColor, panel);
    for (QPushButton *ratio : panel->ratioButtonsCollection) {
        // Run over all the buttons, this proves that exactly the tapped one is checked, whichever
        // was checked before.
        QCOMPARE(ratio->isChecked(), ratio == tapped);
        QCOMPARE(ratio->font().family(), QStringLiteral("Padauk"));
        // The selection is also visible as blue text. The colour is looked for in the style sheet
        // in the form QColor::name() gives, which carries no alpha.
        QCOMPARE(ratio->styleSheet().contains(QStringLiteral("color: ") + blue.name()), ratio == tapped);
    }
    // Without a sending button the action falls back to the square ratio and checks the 1:1
    // button.
    panel->changeSizeOfImageAction(nullptr);
    QCOMPARE(m_screen->calls.constLast(), QStringLiteral("aspect:square"));
    QVERIFY(panel->ratioButton_1_1->isChecked());
}

void TestExpertModeView::engineRowOpensItsListAndForwardsTheChoice()
{
    ExpertModeView *panel = buildPanel();
    QTest::mouseClick(panel->stableEngineButton, Qt::LeftButton);
    PopUpListViewController *list = panel->stableEngineListVC;
    QVERIFY(list);
    // The list must be presented by the create screen and not merely created, with its arrow
    // source on the tapped button.
    QCOMPARE(m_screen->presentedViewController(), list);
    QCOMPARE(list->modalPresentationStyle(), ViewController::ModalPresentationStyle::Popover);
    QCOMPARE(list->popoverPresentationController()->sourceView(), panel->stableEngineButton);
    QVERIFY2(ViewTag::firstChildWithTag(m_screen, Spotlight::overlayTag), "the top-most screen is dimmed");
    // The row is tinted while its list is open. The alpha of 0 checked after the choice shows that
    // the tint is taken away again.
    QCOMPARE(panel->stableEngineContainerView->backgroundColor(),
        AppColor::color(AppColor::startImageBorderColor, panel));

    // The first entry is v1.4 while a new panel shows v1.5, so the changed title proves that the
    // choice was taken over.
    QTest::mouseClick(list->listRows().at(0), Qt::LeftButton);
    // The choice is reported before the dismissal, so the delegate already has the new engine when
    // it hears that the list has closed.
    QCOMPARE(m_screen->calls, (QStringList {"engine:diffusion_v1", "dismiss"}));
    QCOMPARE(panel->stableEngineButton->text(), QStringLiteral("Stable Diffusion v1.4"));
    QCOMPARE(panel->stableEngineContainerView->backgroundColor().alpha(), 0);
    QVERIFY(!m_screen->presentedViewController());
}

void TestExpertModeView::samplerRowOpensItsListOnlyWithTheSwitchOff()
{
    ExpertModeView *panel = buildPanel();
    // A disabled button ignores the click, so no list may open here.
    QTest::mouseClick(panel->samplingEngineButton, Qt::LeftButton);
    QVERIFY2(!m_screen->presentedViewController(), "the switch is on: the sampler is automatic");

    QVERIFY(flip(panel->sampleEngineCustomSwitch));
    // Turning the switch off has reported "sampler:Automatic", which would otherwise stand in
    // front of the calls compared below.
    m_screen->calls.clear();
    QTest::mouseClick(panel->samplingEngineButton, Qt::LeftButton);
    PopUpListViewController *list = panel->samplerEngineListVC;
    QVERIFY(list);
    QCOMPARE(m_screen->presentedViewController(), list);
    QCOMPARE(list->popoverPresentationController()->sourceView(), panel->samplingEngineButton);
    QCOMPARE(panel->samplerContainerView->backgroundColor(),
        AppColor::color(AppColor::startImageBorderColor, panel));
    QCOMPARE(list->listRows().size(), 11);
    QTest::mouseClick(list->listRows().at(3), Qt::LeftButton);
    QCOMPARE(m_screen->calls, (QStringList {"sampler:k_euler", "dismiss"}));
    QCOMPARE(panel->samplerEngineLabel->text(), QStringLiteral("Euler"));
    QCOMPARE(panel->samplerContainerView->backgroundColor().alpha(), 0);
}

void TestExpertModeView::stepsRowUpdatesItsTitleAsTheSliderMoves()
{
    ExpertModeView *panel = buildPanel();
    QTest::mouseClick(panel->stepsButton, Qt::LeftButton);
    PopUpListViewController *steps = panel->stepsPopUpVC;
    QVERIFY(steps);
    // The slider's handler is called directly with a fraction. The value is cut, not rounded: 64.7
    // becomes 64 both in the title and in the report.
    steps->sliderValueChanged(64.7, TouchPhase::moved);
    QCOMPARE(panel->stepsButton->text(), QStringLiteral("Steps - 64"));
    QCOMPARE(m_screen->calls, QStringList {"steps:64:moved"});
    // A moving slider must not close its pop-up, unlike a choice from one of the lists.
    QCOMPARE(m_screen->presentedViewController(), steps);
}

void TestExpertModeView::aTapOutsideAPopUpClearsTheRowAndForwardsTheDismissal()
{
    ExpertModeView *panel = buildPanel();
    QTest::mouseClick(panel->cgfScaleButton, Qt::LeftButton);
    QVERIFY(panel->cfgScalePopUpVC);
    QVERIFY(panel->cgfScaleContainerView->backgroundColor().alpha() > 0);
    // The last layer is the one on top, which holds the pop-up just opened. The click at (5, 5)
    // hits the layer in its corner, outside the pop-up.
    PresentationContainer *layer = m_fixture->window()->layers().constLast();
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!m_screen->presentedViewController());
    // Only the dismissal is reported, because no value was changed.
    QCOMPARE(m_screen->calls, QStringList {"dismiss"});
    QCOMPARE(panel->cgfScaleContainerView->backgroundColor().alpha(), 0);
}

void TestExpertModeView::eachPopUpIsMadeOnceWithItsStartingValue()
{
    StabilityAiData data;
    data.steps = 80;
    data.cfgScale = 3;
    data.inferenceEngineModel = AIStabileEngine::diffusion_512_v2_0;
    data.samplingEngine = SamplerEngine::plms;
    ExpertModeView *panel = buildPanel(data);
    // popUp() is asked directly, without a tap. The second call must return the same object, since
    // a new one would lose the value set in the first.
    PopUpListViewController *steps = panel->popUp(PopUpListType::steps);
    QCOMPARE(panel->popUp(PopUpListType::steps), steps);
    QCOMPARE(steps->popUpDataVM.stepsValue, 80);
    // The two slider pop-ups differ in this flag: it is off for steps and on for the CFG scale.
    QVERIFY(!steps->enableStep);
    PopUpListViewController *cfg = panel->popUp(PopUpListType::cfgScale);
    QCOMPARE(cfg->popUpDataVM.cfgScaleValue, 3);
    QVERIFY(cfg->enableStep);
    QCOMPARE(panel->popUp(PopUpListType::engine)->popUpDataVM.currentStabileEngine,
        AIStabileEngine(AIStabileEngine::diffusion_512_v2_0));
    QCOMPARE(panel->popUp(PopUpListType::sampler)->popUpDataVM.currentSamplerEngine,
        SamplerEngine(SamplerEngine::plms));
    QCOMPARE(panel->popUp(PopUpListType::imageSelection)->preferredContentSize(), QSize(253, 70));

    // A pop-up survives its dismissal and keeps its value for the next opening.
    QTest::mouseClick(panel->stepsButton, Qt::LeftButton);
    // Ends the drag at 99.2, which is stored as 99. The reopened pop-up must show 99 in its slider
    // and title, not the 80 it was built with.
    steps->sliderValueChanged(99.2, TouchPhase::ended);
    steps->sliderPopUpCrossAction();
    // Carries out pending deleteLater() calls now. Without this a pop-up marked for deletion could
    // still look alive in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(panel->stepsPopUpVC);
    QTest::mouseClick(panel->stepsButton, Qt::LeftButton);
    QCOMPARE(panel->stepsPopUpVC->expertModelSlider->value(), 99.0);
    QCOMPARE(panel->stepsPopUpVC->sliderPopUpTitleLabel->text(), QStringLiteral("Steps - 99"));
}

void TestExpertModeView::removingTheInputImageHidesItAndReportsNone()
{
    StabilityAiData data;
    QImage start(40, 40, QImage::Format_RGB32);
    start.fill(Qt::red);
    // With a picture present, a tap on the row opens the pop-up with its remove and replace
    // buttons instead of going straight to the photo library.
    data.inputImage = start;
    ExpertModeView *panel = buildPanel(data);
    QTest::mouseClick(panel->selectInputImageButton, Qt::LeftButton);
    PopUpListViewController *actions = panel->selectImagePopUpVC;
    QVERIFY(actions);
    QCOMPARE(m_screen->presentedViewController(), actions);
    QCOMPARE(actions->size(), QSize(253, 70));
    QVERIFY(ViewTag::firstChildWithTag(m_screen, Spotlight::overlayTag));

    QTest::mouseClick(actions->removeImageButton, Qt::LeftButton);
    // The delegate hears that the picture is gone before it hears of the dismissal.
    QCOMPARE(m_screen->calls, (QStringList {"image:none", "dismiss"}));
    QVERIFY(!m_screen->lastInputImage);
    QVERIFY(!panel->inputImageView->isVisible());
    // Hiding the view is not enough: the picture must be let go as well, so that the row counts as
    // empty.
    QVERIFY(!panel->inputImageView->hasImage());
    QVERIFY(!m_screen->presentedViewController());
}

void TestExpertModeView::anEmptyInputImageRowOpensThePhotoLibrary_data()
{
    QTest::addColumn<bool>("picks");
    QTest::newRow("a picture is picked") << true;
    QTest::newRow("the picker is cancelled") << false;
}

void TestExpertModeView::anEmptyInputImageRowOpensThePhotoLibrary()
{
    QFETCH(bool, picks);
    ExpertModeView *panel = buildPanel();
    QImage picked(64, 48, QImage::Format_RGB32);
    picked.fill(Qt::yellow);
    // The answer has to be scripted before the tap, because the tap is what opens the picker.
    if (picks)
        m_picker->pickNext(picked);
    else
        m_picker->cancelNext();
    QTest::mouseClick(panel->selectInputImageButton, Qt::LeftButton);
    QCOMPARE(m_picker->presentedSources(), QList<ImagePickerSource> {ImagePickerSource::PhotoLibrary});
    QVERIFY2(!m_screen->presentedViewController(), "no pop-up while there is no picture");
    // Nothing runs the main queue by itself in these tests, so this call lets the picker's outcome
    // reach the panel.
    m_fixture->queue().runDue();
    if (picks) {
        QCOMPARE(m_screen->calls, QStringList {"image:set"});
        QCOMPARE(m_screen->lastInputImage.value(), picked);
        QVERIFY(panel->inputImageView->isVisible());
        QCOMPARE(panel->inputImageView->image(), picked);
    } else {
        // A cancelled picker must not be reported as "image:none", which would mean that the user
        // removed a picture.
        QVERIFY(m_screen->calls.isEmpty());
        QVERIFY(!panel->inputImageView->isVisible());
    }
}

void TestExpertModeView::replacingTheInputImageClosesThePopUpThenOpensThePhotoLibrary()
{
    StabilityAiData data;
    QImage first(40, 40, QImage::Format_RGB32);
    first.fill(Qt::red);
    data.inputImage = first;
    ExpertModeView *panel = buildPanel(data);
    // Differs from the first picture in size and colour, so the comparison at the end cannot pass
    // with the old one.
    QImage second(30, 50, QImage::Format_RGB32);
    second.fill(Qt::blue);
    m_picker->pickNext(second);
    QTest::mouseClick(panel->selectInputImageButton, Qt::LeftButton);
    QTest::mouseClick(panel->selectImagePopUpVC->replaceImageButton, Qt::LeftButton);
    // The pop-up must be gone before the main queue is run, so that it is not in the way of the
    // picker.
    QVERIFY(!m_screen->presentedViewController());
    QCOMPARE(m_picker->presentedSources().size(), 1);
    m_fixture->queue().runDue();
    // The reverse of the order used for removing: the pop-up is dismissed first, and the new
    // picture follows once the picker has answered.
    QCOMPARE(m_screen->calls, (QStringList {"dismiss", "image:set"}));
    QCOMPARE(panel->inputImageView->image(), second);
    QVERIFY(panel->inputImageView->isVisible());
}

void TestExpertModeView::withoutATopMostScreenNothingOpens()
{
    ExpertModeView *panel = buildPanel();
    auto *other = new Window;
    // Being the key window with no root screen, it leaves the panel without a top-most screen to
    // present on, although m_screen still exists.
    other->makeKeyAndVisible(); // a key window without a root screen
    // The actions are called directly, one for each way of opening something: a list, a slider,
    // the photo library and the two full-screen lists.
    panel->stableEngineAction(panel->stableEngineButton);
    panel->cgfScaleAction(panel->cgfScaleButton);
    panel->selectInputImageAction(panel->selectInputImageButton);
    panel->promptStyleAction();
    panel->listOfPromptAction();
    // Deleted before the checks, because a failing QVERIFY leaves the function at once and the
    // extra window would then stay behind for the next test.
    delete other;
    QVERIFY(m_picker->presentedSources().isEmpty());
    QVERIFY(!m_screen->presentedViewController());
    QVERIFY(!ViewTag::firstChildWithTag(m_screen, Spotlight::overlayTag));
    // The row must not be tinted either: with no pop-up open there would be no dismissal to clear
    // the tint.
    QCOMPARE(panel->stableEngineContainerView->backgroundColor().alpha(), 0);
    QVERIFY(m_screen->calls.isEmpty());
}

void TestExpertModeView::styleRowOpensTheStyleListFullScreen()
{
    const StyleDataModel anime {
        QStringLiteral("https://x/anime.png"), QStringLiteral("Anime"), QStringLiteral("anime style")};
    ExpertModeView *panel = buildPanel(StabilityAiData(), anime);
    QTest::mouseClick(panel->promptStyleButton, Qt::LeftButton);
    auto *list = qobject_cast<PromptStyleListViewController *>(m_screen->presentedViewController());
    QVERIFY(list);
    QCOMPARE(list->modalPresentationStyle(), ViewController::ModalPresentationStyle::FullScreen);
    // The style is optional, so it must be present before its prompt can be read on the next line.
    QVERIFY(list->currentAIStyle);
    QCOMPARE(list->currentAIStyle->prompt, anime.prompt);
    // The cast turns the recorder into the base class pointer that the list holds, so both sides
    // of the comparison have the same type and point to the same base part.
    QCOMPARE(list->delegate.get(), static_cast<ModifierListDelegate *>(m_screen));
}

void TestExpertModeView::modifiersRowOpensTheModifiersListWithThePrompt_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QStringList>("modifiers");
    QTest::newRow("a prompt starts the list") << "a castle at dusk" << QStringList {"a castle at dusk"};
    // An empty prompt must give a list with no entries, not a list holding one empty text.
    QTest::newRow("no prompt, an empty list") << "" << QStringList {};
}

void TestExpertModeView::modifiersRowOpensTheModifiersListWithThePrompt()
{
    QFETCH(QString, prompt);
    QFETCH(QStringList, modifiers);
    ExpertModeView *panel = buildPanel();
    // Set before the tap, because the list takes the prompt over when it is opened.
    panel->currentPromptText = prompt;
    QTest::mouseClick(panel->listOfPromptButton, Qt::LeftButton);
    auto *list = qobject_cast<ModifiersListViewController *>(m_screen->presentedViewController());
    QVERIFY(list);
    QCOMPARE(list->modalPresentationStyle(), ViewController::ModalPresentationStyle::FullScreen);
    QCOMPARE(list->modifiersArray, modifiers);
    QCOMPARE(list->delegate.get(), static_cast<ModifierListDelegate *>(m_screen));
}

void TestExpertModeView::randomRowAppliesAnEntryOfTheRandomPromptList_data()
{
    QTest::addColumn<QStringList>("prompts");
    QTest::newRow("one entry") << QStringList {"a lighthouse in a storm"};
    QTest::newRow("several entries") << QStringList {"a red fox", "a blue whale", "a green owl"};
    QTest::newRow("an empty list does nothing") << QStringList {};
}

void TestExpertModeView::randomRowAppliesAnEntryOfTheRandomPromptList()
{
    QFETCH(QStringList, prompts);
    // The prompt list is static and shared by the whole process, so each row puts its own entries
    // in before using it.
    RandomPromptList::replace(prompts);
    ExpertModeView *panel = buildPanel();
    // With the seed switch on the field is disabled, and a disabled widget cannot take the focus
    // this test needs.
    panel->seedNumberTextField->setEnabled(true);
    m_fixture->window()->activateWindow();
    panel->seedNumberTextField->setFocus();
    // Focus arrives only once the window is active, which may take a few turns of the event loop,
    // hence the retry.
    QTRY_VERIFY(panel->seedNumberTextField->hasFocus());
    QTest::mouseClick(panel->randomPromptButton, Qt::LeftButton);
    QVERIFY2(!panel->seedNumberTextField->hasFocus(), "the keyboard closes first");
    // Ending the seed edit reports the seed; the random row adds exactly one prompt.
    const QStringList applied = m_screen->calls.filter(QRegularExpression(QStringLiteral("^prompt:")));
    if (prompts.isEmpty()) {
        QVERIFY(applied.isEmpty());
    } else {
        QCOMPARE(applied.size(), 1);
        // The choice is random, so any entry of the list will do. mid(7) cuts off the seven
        // characters of "prompt:", which leaves "a red fox" from "prompt:a red fox".
        QVERIFY(prompts.contains(applied.constFirst().mid(7)));
    }
    // Empties the shared list again, so that tests running later do not find these entries.
    RandomPromptList::replace({});
}

// Makes a QApplication, which the widgets need, and runs the tests. The include after it supplies
// the meta-object code for a Q_OBJECT class declared in a .cpp.
QTEST_MAIN(TestExpertModeView)
#include "tst_ExpertModeView.moc"
