/*
 * Exercises the create screen's expert controls from the outside, through clicks, key presses and
 * slider drags, with some direct calls to the screen's own handlers. A choice travels from the
 * panel or a pop-up to the screen, which writes it into stabilityAIData in the view model; the
 * Create button turns that record into a request, and the test reads its form parts back. Pop-ups
 * open and close through queued work, so runMainQueue() has to run between a click and the checks
 * on its result. Each test starts from a newly shown root screen and shares nothing with the
 * others but the set-up in CreateScreenTest.
 */
#include "core/model/RandomPromptList.h"
#include "screens/create/CreateScreenTest.h"
#include "screens/create/CreateStyleView.h"
#include "screens/create/CreateWithImagesView.h"
#include "screens/create/CustomAspectRatioView.h"
#include "screens/create/ExpertModeView.h"
#include "screens/create/ImageNumberColleactionCell.h"
#include "screens/create/NumberOfImagesPopUpViewController.h"
#include "screens/create/PopUpListRow.h"
#include "screens/create/PopUpListViewController.h"
#include "screens/create/SliderDriver.h"
#include "screens/library/ModifiersListViewController.h"
#include "screens/library/PromptStyleListViewController.h"
#include "shell/widgets/Spotlight.h"
#include "shell/widgets/ViewTag.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Every generation parameter of a record, so that two records can be compared as a whole.
QString describe(const StabilityAiData &data)
{
    // Each arg() call fills the lowest numbered marker still left, so the calls must keep the
    // order of the numbers; the call with two strings fills %8 and %9 together. The ratio is
    // compared by kind only, with width and height telling custom sizes apart, and the picture
    // only by whether there is one.
    return QStringLiteral("prompt=%1 %2x%3 ratio=%4 steps=%5 images=%6 cfg=%7 engine=%8 sampler=%9 seed=%10 "
                          "image=%11 expert=%12")
        .arg(data.prompt.value_or(QStringLiteral("<none>")))
        .arg(data.width)
        .arg(data.height)
        .arg(int(data.aspectRatioSize.kind()))
        .arg(data.steps)
        .arg(data.numberOfImages)
        .arg(data.cfgScale)
        .arg(data.inferenceEngineModel.serviceId(), data.samplingEngine.rawValue())
        .arg(data.seed)
        .arg(data.inputImage.has_value())
        .arg(data.isExpertModeOn);
}

} // namespace

// The create screen's place for the expert panel: built when asked for, its choices reaching
// the request, its tools reaching the create screen, and everything back to defaults when
// expert mode is turned off.
class tst_CreateExpertPanel : public QObject, private CreateScreenTest
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function, so no test sees the
    // screen or settings of the one before.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void expertModeOffReturnsParametersToDefaults();
    void styleFromTheListBuildsTheHiddenPanelWithIt();
    void expertChoicesReachTheRequest();
    void expertPanelToolsReachTheCreateScreen();
};

// Moves the parameters away from their defaults, then switches expert mode off and compares the
// whole record with a default-built one. A parameter that the reset forgets shows up as a
// difference in the two description strings.
void tst_CreateExpertPanel::expertModeOffReturnsParametersToDefaults()
{
    CreateStyleViewController *screen = showRootScreen();
    AIArtGeneratorViewModel *model = screen->aiArtGeneratorVM;
    CustomSwitch *expertSwitch = screen->exportModeCustomSwitch;
    // The spy is connected before the first click and lives through both, so the count goes to 1
    // when the mode turns on and to 2 when it turns off. The count is polled, so the signal may
    // arrive after the click has returned.
    QSignalSpy switched(expertSwitch, &CustomSwitch::valueChanged);

    QTest::mouseClick(expertSwitch, Qt::LeftButton);
    QTRY_COMPARE(switched.count(), 1);
    QVERIFY(model->isShowAdvancedOption);
    QVERIFY(model->stabilityAIData.isExpertModeOn);
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("showAdvancedLabel"))->text(),
        QStringLiteral("Expert mode"));

    // Choices as the expert panel and its pickers report them.
    screen->didSelectNumberOfImagesForOutput(NumberOfOutputImages::eight);
    // Fractions are cut off, not rounded: 640.9 becomes 640, where rounding would give 641, and
    // 896.2 becomes 896.
    screen->didChangeCustomAspectSize(QSizeF(640.9, 896.2));
    screen->didEnterSeedValue(1234);
    screen->didSelectSamplerEngine(AIArtDataModel::SamplerEngine::k_euler);
    screen->didSelectStableEngine(AIArtDataModel::AIStabileEngine::diffusion_768_v2_1);
    // The two calls use different touch phases on purpose of coverage: a value counts while the
    // finger is still moving as well as when the drag ends.
    screen->didChangeSteps(PopUpListType::steps, 80, TouchPhase::moved);
    screen->didChangeSteps(PopUpListType::cfgScale, 12, TouchPhase::ended);
    screen->didSelectInputImage(QImage(8, 8, QImage::Format_RGB32));
    QCOMPARE(model->stabilityAIData.numberOfImages, 8);
    QCOMPARE(model->stabilityAIData.width, 640);
    QCOMPARE(model->stabilityAIData.height, 896);
    QCOMPARE(model->stabilityAIData.steps, 80);
    QCOMPARE(model->stabilityAIData.cfgScale, 12);
    QCOMPARE(screen->createWithImagesView()->imagesButton->text(), QStringLiteral("8 images"));

    QTest::mouseClick(expertSwitch, Qt::LeftButton);
    QTRY_COMPARE(switched.count(), 2);

    QVERIFY(!model->isShowAdvancedOption);
    // Comparing whole records also covers the seed, sampler, engine and input picture, which were
    // set above without a check of their own. It requires the prompt to equal the default as well.
    QCOMPARE(describe(model->stabilityAIData), describe(StabilityAiData()));
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("showAdvancedLabel"))->text(),
        QStringLiteral("Turn on for more options"));
    // Resetting the record is not enough: the bar's label has to follow it, from 8 images back to
    // 2.
    QCOMPARE(screen->createWithImagesView()->imagesButton->text(), QStringLiteral("2 images"));
    QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("expertModeContainerView"))->height(),
        CreateStyleView::collapsedExpertHeight);
}

void tst_CreateExpertPanel::styleFromTheListBuildsTheHiddenPanelWithIt()
{
    CreateStyleViewController *screen = showRootScreen();
    const StyleDataModel oil {
        QStringLiteral("http://127.0.0.1:9/oil.png"), QStringLiteral("Oil"), QStringLiteral("oil painting")};

    screen->didSelectStyle(oil);
    // The switch has not been touched yet, so a panel found here was built while expert mode was
    // off.
    ExpertModeView *panel = screen->existingExpertModeView();
    QVERIFY(panel);
    QVERIFY2(!panel->isVisible(), "the panel stays out of sight while expert mode is off");
    QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("expertModeContainerView"))->height(),
        CreateStyleView::collapsedExpertHeight);

    turnExpertModeOn(screen);
    // The same pointer means that turning the mode on reveals the panel already built. A second
    // panel would have to be given the chosen style again.
    QCOMPARE(screen->existingExpertModeView(), panel);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->promptStyleButton->text(), QStringLiteral("Oil"));

    // This spy starts after expert mode was turned on, so the single click that turns it off
    // counts as 1.
    QSignalSpy switched(screen->exportModeCustomSwitch, &CustomSwitch::valueChanged);
    QTest::mouseClick(screen->exportModeCustomSwitch, Qt::LeftButton);
    QTRY_COMPARE(switched.count(), 1);
    // Turning the mode off gives the panel up, so the local panel pointer must not be used after
    // this point.
    QVERIFY(!screen->existingExpertModeView());
}

// Sets every expert parameter through its own control, then presses Create once and compares the
// form parts sent to the server. The controls are used one after another because each pop-up has
// to be gone before the next one is opened.
void tst_CreateExpertPanel::expertChoicesReachTheRequest()
{
    CreateStyleViewController *screen = showRootScreen();
    screen->applyPromptText(QStringLiteral("a glass city"));
    turnExpertModeOn(screen);
    ExpertModeView *panel = screen->existingExpertModeView();
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    // The panel's modifiers start from the prompt alone: the style is added on Create only.
    QCOMPARE(panel->currentPromptText, QStringLiteral("a glass city"));
    QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("expertModeContainerView"))->height(),
        ExpertModeView::fullHeight);

    // Engine: the list pop-up opens under a spotlight; the tapped row is the engine in force.
    QTest::mouseClick(panel->stableEngineButton, Qt::LeftButton);
    runMainQueue();
    PopUpListViewController *engines = panel->stableEngineListVC;
    QVERIFY(engines);
    QCOMPARE(engines->presentingViewController(), screen);
    const AIArtDataModel::AIStabileEngine engine = AIArtDataModel::AIStabileEngine::diffusion_768_v2_1;
    // The row is looked up by the engine's position in the view model's list, so rows and list
    // must keep the same order. An engine not in the list would give index -1, which at() does not
    // accept.
    QTest::mouseClick(engines->listRows().at(int(engines->popUpDataVM.stabilityEngineList.indexOf(engine))),
        Qt::LeftButton);
    runMainQueue();
    QVERIFY(!screen->presentedViewController());
    QVERIFY2(
        !ViewTag::firstChildWithTag(screen, Spotlight::overlayTag), "the spotlight goes with the pop-up");

    // Sampler: its switch off, then k_euler from its list.
    QTest::mouseClick(panel->sampleEngineCustomSwitch, Qt::LeftButton);
    // The list button cannot be used until the switch is off, and a click on a disabled button
    // does nothing, so the test waits for it.
    QTRY_VERIFY(panel->samplingEngineButton->isEnabled());
    QTest::mouseClick(panel->samplingEngineButton, Qt::LeftButton);
    runMainQueue();
    PopUpListViewController *samplers = panel->samplerEngineListVC;
    QVERIFY(samplers && samplers->presentingViewController());
    const AIArtDataModel::SamplerEngine sampler = AIArtDataModel::SamplerEngine::k_euler;
    QTest::mouseClick(samplers->listRows().at(int(samplers->popUpDataVM.samplerEngineLists.indexOf(sampler))),
        Qt::LeftButton);
    runMainQueue();

    // Steps and guidance: dragged on their slider pop-ups, then closed.
    const auto drag
        = [this, panel, screen](QPushButton *row, QPointer<PopUpListViewController> &slot, double to) {
              // The slot is taken by reference because the click is what fills it: a copy made
              // when drag was called could still be null. A QVERIFY that fails in here leaves only
              // the lambda; the test is marked as failed but its body goes on.
              QTest::mouseClick(row, Qt::LeftButton);
              runMainQueue();
              QVERIFY(slot && slot->presentingViewController() == screen);
              SliderDriver finger(slot->expertModelSlider);
              // The press lands 3 below the target, at 77 for steps and 9 for guidance, so the
              // move that follows is a real change of value.
              finger.press(to - 3);
              finger.move(to);
              finger.release(to);
              // Closing with this button keeps the dragged value, as the request shows further
              // down.
              QTest::mouseClick(slot->sliderPopUpCancelButton, Qt::LeftButton);
              runMainQueue();
              QVERIFY(!screen->presentedViewController());
          };
    drag(panel->stepsButton, panel->stepsPopUpVC, 80);
    drag(panel->cgfScaleButton, panel->cfgScalePopUpVC, 12);

    // Size: the custom sheet, width to step 2 and height to step 6.
    QTest::mouseClick(panel->ratioCustomButton, Qt::LeftButton);
    auto *sheet = screen->findChild<CustomAspectRatioView *>(QStringLiteral("CustomAspectRatioView"));
    QVERIFY(sheet);
    QCOMPARE(sheet->currentSize(), QSize(512, 512));
    SliderDriver width(sheet->widthValueSlider);
    // The request carries 640 for step 2 and 896 for step 6. With the 512 checked above as the
    // start, that fits 64 pixels a step: 512 + 2 * 64 = 640 and 512 + 6 * 64 = 896.
    width.press(2);
    width.release(2);
    SliderDriver height(sheet->heightValueSlider);
    height.press(6);
    height.release(6);
    QTest::mouseClick(sheet->doneButton, Qt::LeftButton);
    runMainQueue();

    // Seed: its switch off and a number typed.
    QTest::mouseClick(panel->seedCustomSwitch, Qt::LeftButton);
    QTRY_VERIFY(panel->seedNumberTextField->isEnabled());
    // No Return key follows, so the number has to reach the request without the user confirming
    // it.
    QTest::keyClicks(panel->seedNumberTextField, QStringLiteral("98765"));

    // Number of images from the bar's picker.
    CreateWithImagesView *bar = screen->createWithImagesView();
    QTest::mouseClick(bar->imagesButton, Qt::LeftButton);
    runMainQueue();
    NumberOfImagesPopUpViewController *picker = screen->numberOfImagesPopUpVC();
    QCOMPARE(picker->presentingViewController(), screen);
    // Index 2 is the third cell, which stands for 4 images, not 3.
    QTest::mouseClick(picker->cells().at(2), Qt::LeftButton);
    QCOMPARE(picker->presentingViewController(), screen); // the picker stays open
    QCOMPARE(bar->imagesButton->text(), QStringLiteral("4 images"));
    QTest::mouseClick(picker->closeButton, Qt::LeftButton);
    runMainQueue();
    QVERIFY(!screen->presentedViewController());

    // The reply is queued before the click so that the server already has it when the request
    // comes in.
    m_server->enqueue(QStringLiteral("/generate/v2/prompt"), ScriptedReply::json(CreateScreenReplies::generation));
    QTest::mouseClick(bar->createButton, Qt::LeftButton);
    // Each poll first runs the queued work and then looks for the request. The inner parentheses
    // keep the comma inside one macro argument.
    QTRY_VERIFY((runMainQueue(), generationRequest().has_value()));
    const ReceivedRequest request = *generationRequest();
    // A part that was not sent reads as "<missing>", so the comparison fails with a clear text
    // where opening an empty optional would be undefined.
    const auto field = [&request](const char *name) {
        const auto part = request.part(QString::fromLatin1(name));
        return part ? part->content : QByteArray("<missing>");
    };
    QCOMPARE(field("engine"), engine.serviceId().toUtf8());
    QCOMPARE(field("sampler"), QByteArray("k_euler"));
    QCOMPARE(field("steps"), QByteArray("80"));
    QCOMPARE(field("cfg_scale"), QByteArray("12"));
    QCOMPARE(field("width"), QByteArray("640"));
    QCOMPARE(field("height"), QByteArray("896"));
    QCOMPARE(field("seed"), QByteArray("98765"));
    QCOMPARE(field("samples"), QByteArray("4"));
}

// Opens the panel's style and modifier lists and its random prompt in turn, and checks that each
// works on the create screen's state. The order matters: the style chosen first is still in force
// when the modifiers list opens.
void tst_CreateExpertPanel::expertPanelToolsReachTheCreateScreen()
{
    CreateStyleViewController *create = showRootScreen();
    // The styles arrive after the screen is shown. Without this wait, at(1) below could reach into
    // a list that is still empty.
    QTRY_COMPARE(create->aiArtGeneratorVM->styleDataModel().size(), 3);
    runMainQueue();
    create->applyPromptText(QStringLiteral("a harbour at night"));
    turnExpertModeOn(create);
    ExpertModeView *panel = create->existingExpertModeView();

    // Style row: the list opens full screen and hands its choice to the create screen.
    QTest::mouseClick(panel->promptStyleButton, Qt::LeftButton);
    runMainQueue();
    auto *styles = qobject_cast<PromptStyleListViewController *>(create->presentedViewController());
    QVERIFY(styles);
    QCOMPARE(styles->modalPresentationStyle(), ViewController::ModalPresentationStyle::FullScreen);
    QCOMPARE(styles->currentAIStyle->name, QStringLiteral("None"));
    // The choice is set on the list directly and confirmed with its action, with no click on a
    // row. Entry 1 is Oil, as the checks after closing show.
    styles->currentAIStyle = create->aiArtGeneratorVM->styleDataModel().at(1);
    styles->selectPromptAction();
    QTRY_VERIFY((runMainQueue(), !create->presentedViewController()));
    QCOMPARE(create->aiArtGeneratorVM->currentAIStyle->name, QStringLiteral("Oil"));
    QCOMPARE(panel->promptStyleButton->text(), QStringLiteral("Oil"));

    // Modifiers row: the list starts from the prompt alone; the style is added on Create only.
    QTest::mouseClick(panel->listOfPromptButton, Qt::LeftButton);
    runMainQueue();
    auto *modifiers = qobject_cast<ModifiersListViewController *>(create->presentedViewController());
    QVERIFY(modifiers);
    // Oil is the style in force by now, yet the list holds one entry, the bare prompt.
    QCOMPARE(modifiers->modifiersArray, QStringList {QStringLiteral("a harbour at night")});
    // The cast gives both sides the same type and converts to the right base: with several base
    // classes, a base pointer can differ in address from the object itself.
    QCOMPARE(modifiers->delegate.get(), static_cast<ModifierListDelegate *>(create));
    modifiers->cancelModifiersAction();
    QTRY_VERIFY((runMainQueue(), !create->presentedViewController()));

    // Random row: an entry of the shared list becomes the prompt.
    RandomPromptList::replace({QStringLiteral("a paper boat on a puddle")});
    QTest::mouseClick(panel->randomPromptButton, Qt::LeftButton);
    QCOMPARE(create->aiArtGeneratorVM->promtText, QStringLiteral("a paper boat on a puddle"));
    QCOMPARE(panel->currentPromptText, QStringLiteral("a paper boat on a puddle"));
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it; without that the test's meta-object would not link.
QTEST_MAIN(tst_CreateExpertPanel)
#include "tst_CreateExpertPanel.moc"
