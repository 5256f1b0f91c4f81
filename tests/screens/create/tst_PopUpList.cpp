/*
 * Checks PopUpListViewController, a single class that shows a list, a slider or a pair of image
 * actions depending on popUpDataVM.popUpListType. The tests set the type and any starting value,
 * present the pop-up from a recording screen, and then click rows and buttons or drag the slider
 * through SliderDriver. The screen is delegate, image delegate and popover delegate at once and
 * logs the calls it gets as strings. Whole logs are mostly compared, so a missing, extra or
 * swapped call fails. Haptic ticks go to a separate recorder.
 */
#include "ExpertModeRecorder.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/PresentationContainer.h"
#include "platform/ui/RecordingHapticFeedback.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/create/PopUpListRow.h"
#include "screens/create/PopUpListViewController.h"
#include "screens/create/SliderTickMarks.h"
#include "screens/create/TrackSlider.h"
#include "shell/theme/AppColor.h"
#include "SliderDriver.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using AIArtDataModel::AIStabileEngine;
using AIArtDataModel::SamplerEngine;

class TestPopUpList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void eachFaceHasItsPopoverSize_data();
    void eachFaceHasItsPopoverSize();
    void stepsSliderReportsEachWholeStepOnce();
    void cfgSliderTicksOnNewStepsButNotOnItsFirstStepToZero();
    void cfgSliderHasTwentyOneTickMarksThatAreReplacedOnLayout();
    void engineListRefusesTheComingSoonEngines_data();
    void engineListRefusesTheComingSoonEngines();
    void engineListMarksTheCurrentEngine();
    void samplerListReportsTheChosenSampler();
    void closeButtonsCloseAndReport_data();
    void closeButtonsCloseAndReport();
    void inputImageActionsReportInTheirOrder_data();
    void inputImageActionsReportInTheirOrder();

private:
    PopUpListViewController *present(PopUpListType type);

    std::unique_ptr<ScreenFixture> m_fixture;
    ExpertModeRecorder *m_screen = nullptr;
    QPushButton *m_anchor = nullptr;
    // Shared with UiServices, which gets the same object in init(); the tests keep their own
    // reference to read the recorded impacts.
    std::shared_ptr<RecordingHapticFeedback> m_haptics;
};

void TestPopUpList::init()
{
    m_fixture = std::make_unique<ScreenFixture>();
    m_haptics = std::make_shared<RecordingHapticFeedback>();
    // Installed before the screen and its pop-ups are made, so that feedback they ask for lands in
    // the recorder.
    UiServices::setHaptics(m_haptics);
    m_screen = m_fixture->show(new ExpertModeRecorder);
    m_anchor = new QPushButton(QStringLiteral("anchor"), m_screen);
    m_anchor->setGeometry(30, 200, 120, 40);
    m_anchor->show();
}

void TestPopUpList::cleanup()
{
    // The recorder stays registered until the fixture is gone, so feedback asked for during
    // teardown still has somewhere to go.
    m_fixture.reset();
    UiServices::setHaptics(nullptr);
}

// A pop-up kept by the screen, as the panel keeps its pop-ups, presented as a popover.
PopUpListViewController *TestPopUpList::present(PopUpListType type)
{
    auto *popUp = new PopUpListViewController(m_screen);
    // The type is given twice, here and to preferredSize() below, and both must agree: the first
    // picks the face, the second the size of the popover around it.
    popUp->popUpDataVM.popUpListType = type;
    popUp->delegate.reset(m_screen);
    popUp->imageDelegate.reset(m_screen);
    popUp->setModalPresentationStyle(ViewController::ModalPresentationStyle::Popover);
    popUp->setPreferredContentSize(PopUpListViewController::preferredSize(type));
    popUp->popoverPresentationController()->setSourceView(m_anchor);
    popUp->popoverPresentationController()->setDelegate(m_screen);
    m_screen->present(popUp, false);
    return popUp;
}

void TestPopUpList::eachFaceHasItsPopoverSize_data()
{
    QTest::addColumn<PopUpListType>("type");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("face");
    // Five types share three faces: both lists use the table and both sliders the slider
    // container, so within a pair only the size tells the rows apart. The last column holds the
    // object name that findChild() looks for.
    QTest::newRow("engine list") << PopUpListType::engine << QSize(329, 343) << "popUpListTableView";
    QTest::newRow("sampler list") << PopUpListType::sampler << QSize(329, 460) << "popUpListTableView";
    QTest::newRow("steps slider") << PopUpListType::steps << QSize(329, 150) << "sliderPopUpContainerView";
    QTest::newRow("CFG slider") << PopUpListType::cfgScale << QSize(329, 160) << "sliderPopUpContainerView";
    QTest::newRow("input image") << PopUpListType::imageSelection << QSize(253, 70)
                                 << "selectImagePopUpContainerView";
}

void TestPopUpList::eachFaceHasItsPopoverSize()
{
    QFETCH(PopUpListType, type);
    QFETCH(QSize, size);
    QFETCH(QString, face);
    PopUpListViewController *popUp = present(type);
    QCOMPARE(popUp->size(), size);
    auto *shown = popUp->findChild<QWidget *>(face);
    QVERIFY(shown);
    QVERIFY2(shown->isVisible(), "the face of the type is the one shown");
    // The two other containers must exist but be hidden. The test relies on each pop-up having all
    // three, whatever its type.
    for (const QString &other : {QStringLiteral("popUpListTableView"),
             QStringLiteral("sliderPopUpContainerView"), QStringLiteral("selectImagePopUpContainerView")}) {
        if (other != face)
            QVERIFY2(!popUp->findChild<QWidget *>(other)->isVisible(), qPrintable(other));
    }
}

void TestPopUpList::stepsSliderReportsEachWholeStepOnce()
{
    // Built by hand instead of through present(), which shows the pop-up at once and leaves no
    // moment to set stepsValue beforehand.
    auto *popUp = new PopUpListViewController(m_screen);
    popUp->popUpDataVM.popUpListType = PopUpListType::steps;
    popUp->popUpDataVM.stepsValue = 30;
    popUp->delegate.reset(m_screen);
    popUp->setModalPresentationStyle(ViewController::ModalPresentationStyle::Popover);
    popUp->setPreferredContentSize(PopUpListViewController::preferredSize(PopUpListType::steps));
    popUp->popoverPresentationController()->setSourceView(m_anchor);
    popUp->popoverPresentationController()->setDelegate(m_screen);
    m_screen->present(popUp, false);
    QCOMPARE(popUp->sliderPopUpTitleLabel->text(), QStringLiteral("Steps - 30"));
    QCOMPARE(popUp->expertModelSlider->minimumValue(), 10.0);
    QCOMPARE(popUp->expertModelSlider->maximumValue(), 150.0);
    QCOMPARE(popUp->expertModelSlider->value(), 30.0);
    // The previous step starts at 0 although the slider stands at 30. That is why the first press
    // below is reported even though it does not change the value.
    QCOMPARE(popUp->previousStepValue(), 0.0);

    SliderDriver finger(popUp->expertModelSlider);
    // Values are cut down to whole steps, not rounded. 30.2 becomes 30, which differs from the
    // previous step 0 and is reported; 30.9 is still 30, so nothing is reported and the slider
    // snaps back to 30.
    finger.press(30.2);
    QCOMPARE(m_screen->calls, QStringList {"steps:30:began"});
    finger.move(30.9);
    QCOMPARE(m_screen->calls, QStringList {"steps:30:began"});
    QCOMPARE(popUp->expertModelSlider->value(), 30.0);
    // 31.4 becomes 31, a new step, so it is reported and the title follows. The release at 31.6 is
    // again 31 and leaves the log at two entries.
    finger.move(31.4);
    QCOMPARE(m_screen->calls, (QStringList {"steps:30:began", "steps:31:moved"}));
    QCOMPARE(popUp->expertModelSlider->value(), 31.0);
    QCOMPARE(popUp->sliderPopUpTitleLabel->text(), QStringLiteral("Steps - 31"));
    finger.release(31.6);
    QCOMPARE(m_screen->calls.size(), 2);
    QVERIFY2(m_haptics->impacts().isEmpty(), "the steps slider gives no haptic ticks");
    // Unlike a tap on a list row, dragging the slider does not close the pop-up.
    QCOMPARE(m_screen->presentedViewController(), popUp);
}

void TestPopUpList::cfgSliderTicksOnNewStepsButNotOnItsFirstStepToZero()
{
    auto *popUp = new PopUpListViewController(m_screen);
    popUp->popUpDataVM.popUpListType = PopUpListType::cfgScale;
    popUp->popUpDataVM.cfgScaleValue = 7;
    popUp->enableStep = true;
    popUp->delegate.reset(m_screen);
    popUp->setModalPresentationStyle(ViewController::ModalPresentationStyle::Popover);
    popUp->setPreferredContentSize(PopUpListViewController::preferredSize(PopUpListType::cfgScale));
    popUp->popoverPresentationController()->setSourceView(m_anchor);
    popUp->popoverPresentationController()->setDelegate(m_screen);
    m_screen->present(popUp, false);
    QCOMPARE(popUp->sliderPopUpTitleLabel->text(), QStringLiteral("CFG Scale - 7"));
    QCOMPARE(popUp->expertModelSlider->maximumValue(), 20.0);

    SliderDriver finger(popUp->expertModelSlider);
    // 0.6 is cut to 0, which equals the initial previous step. The slider does jump from 7 to 0,
    // yet neither a call nor a tick follows.
    finger.press(0.6);
    QVERIFY2(m_screen->calls.isEmpty(), "step 0 equals the starting previous step");
    QVERIFY(m_haptics->impacts().isEmpty());
    QCOMPARE(popUp->expertModelSlider->value(), 0.0);
    // 1.3 gives step 1, 1.8 is still step 1, and 2.1 gives step 2. Three moves therefore produce
    // two calls and two light ticks.
    finger.move(1.3);
    finger.move(1.8);
    finger.move(2.1);
    QCOMPARE(m_screen->calls, (QStringList {"cfgScale:1:moved", "cfgScale:2:moved"}));
    QCOMPARE(m_haptics->impacts(),
        (QList<HapticFeedback::ImpactStyle> {
            HapticFeedback::ImpactStyle::Light, HapticFeedback::ImpactStyle::Light}));
    QCOMPARE(popUp->sliderPopUpTitleLabel->text(), QStringLiteral("CFG Scale - 2"));
}

void TestPopUpList::cfgSliderHasTwentyOneTickMarksThatAreReplacedOnLayout()
{
    PopUpListViewController *popUp = present(PopUpListType::cfgScale);
    TrackSlider *slider = popUp->expertModelSlider;
    QList<QWidget *> marks = SliderTickMarks::marks(slider);
    // One mark for each whole value from 0 to 20, so 21 marks with 20 gaps between them.
    QCOMPARE(marks.size(), 21);
    const int spacing = slider->width() / 20;
    // A slider narrower than 20 pixels would give a spacing of 0 and put all expected positions on
    // the same spot.
    QVERIFY(spacing > 0);
    QList<int> xs;
    for (QWidget *mark : marks) {
        QCOMPARE(mark->y(), 9);
        QCOMPARE(mark->size(), QSize(4, 4));
        xs << mark->x();
    }
    // Sorted so that the check does not depend on the order in which marks() returns them. With a
    // slider 289 wide the spacing is 289 / 20 = 14, and the marks stand at 3, 17, 31 and so on up
    // to 283.
    std::sort(xs.begin(), xs.end());
    for (int index = 0; index < xs.size(); ++index)
        QCOMPARE(xs.at(index), 3 + index * spacing);

    // Forces another layout pass. Marks that were added without removing the old ones would now
    // number 42.
    popUp->setNeedsLayout();
    popUp->layoutIfNeeded();
    QCOMPARE(SliderTickMarks::marks(slider).size(), 21);

    PopUpListViewController *steps = present(PopUpListType::steps);
    QVERIFY2(SliderTickMarks::marks(steps->expertModelSlider).isEmpty(), "only the CFG slider has marks");
}

void TestPopUpList::engineListRefusesTheComingSoonEngines_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("accepted");
    // The row is an index into the list, and the engine is the raw value that the delegate should
    // receive if the row can be chosen.
    QTest::newRow("v1.4") << 0 << "diffusion_v1" << true;
    QTest::newRow("v2.1") << 4 << "diffusion_512_v2_1" << true;
    QTest::newRow("inpainting v1.0") << 6 << "inpainting_v1_0" << false;
    QTest::newRow("inpainting v2.0-512") << 7 << "inpainting_512_v2_0" << false;
}

void TestPopUpList::engineListRefusesTheComingSoonEngines()
{
    QFETCH(int, row);
    QFETCH(QString, engine);
    QFETCH(bool, accepted);
    PopUpListViewController *popUp = present(PopUpListType::engine);
    // Checked before at(row), since a failed comparison leaves the test and so keeps the index
    // within the list.
    QCOMPARE(popUp->listRows().size(), 8);
    PopUpListRow *tapped = popUp->listRows().at(row);
    QCOMPARE(tapped->height(), 42);
    // The label and the behaviour must agree: a row carries "(Coming Soon)" exactly when the tap
    // on it is to be refused.
    QCOMPARE(tapped->titleLabel()->text().contains(QLatin1String("(Coming Soon)")), !accepted);
    QTest::mouseClick(tapped, Qt::LeftButton);
    if (accepted) {
        // The choice is reported before the pop-up closes, and the view model already holds the
        // new engine afterwards.
        QCOMPARE(m_screen->calls, (QStringList {"engine:" + engine, "dismiss"}));
        QCOMPARE(popUp->popUpDataVM.currentStabileEngine.rawValue(), engine);
        QVERIFY(!m_screen->presentedViewController());
    } else {
        QVERIFY(m_screen->calls.isEmpty());
        // present() sets no engine, so v1.5 is the default, and a refused tap must leave it
        // untouched and the pop-up open.
        QCOMPARE(popUp->popUpDataVM.currentStabileEngine, AIStabileEngine(AIStabileEngine::diffusion_v1_5));
        QCOMPARE(m_screen->presentedViewController(), popUp);
    }
}

void TestPopUpList::engineListMarksTheCurrentEngine()
{
    PopUpListViewController *popUp = present(PopUpListType::engine);
    // The row titles carry their colours as text inside the label, so the test searches for the
    // colour names, alpha included, instead of reading a palette.
    const QString blue = AppColor::color(AppColor::appBlueColor, popUp).name(QColor::HexArgb);
    const QString gray = AppColor::color(AppColor::appTextLightGray, popUp).name(QColor::HexArgb);
    const QString placeholder = AppColor::color(AppColor::appTextPlaceholder, popUp).name(QColor::HexArgb);
    const QList<PopUpListRow *> rows = popUp->listRows();
    // Row 1 is the default engine and appears in blue. Other engines that can be chosen are gray,
    // and those still to come use the placeholder colour.
    QVERIFY(rows.at(1)->titleLabel()->text().contains(blue));
    QVERIFY(rows.at(1)->titleLabel()->text().contains(QLatin1String("Stable Diffusion v1.5")));
    QVERIFY(rows.at(0)->titleLabel()->text().contains(gray));
    QVERIFY(rows.at(6)->titleLabel()->text().contains(placeholder));

    // Choosing row 3 closes the pop-up, and the same object is then presented again. The rows are
    // fetched anew, so the checks do not rely on the earlier pointers surviving that.
    QTest::mouseClick(popUp->listRows().at(3), Qt::LeftButton);
    m_screen->present(popUp, false);
    QVERIFY2(popUp->listRows().at(3)->titleLabel()->text().contains(blue), "the pop-up keeps its choice");
    QVERIFY(popUp->listRows().at(1)->titleLabel()->text().contains(gray));
}

void TestPopUpList::samplerListReportsTheChosenSampler()
{
    PopUpListViewController *popUp = present(PopUpListType::sampler);
    QCOMPARE(popUp->listRows().size(), 11);
    // The name people know, never the identifier sent to the backend.
    QVERIFY(popUp->listRows().at(3)->titleLabel()->text().contains(QLatin1String(">Euler<")));
    // The angle brackets in the search above tie the name to the whole text between two markup
    // tags, so a longer name that merely begins with Euler would not match.
    QVERIFY(!popUp->listRows().at(3)->titleLabel()->text().contains(QLatin1String("k_euler")));
    QTest::mouseClick(popUp->listRows().at(3), Qt::LeftButton);
    // The delegate gets the raw identifier, not the name shown in the row, and gets it before the
    // dismissal.
    QCOMPARE(m_screen->calls, (QStringList {"sampler:k_euler", "dismiss"}));
    QCOMPARE(popUp->popUpDataVM.currentSamplerEngine, SamplerEngine(SamplerEngine::k_euler));
    QVERIFY(!m_screen->presentedViewController());
}

void TestPopUpList::closeButtonsCloseAndReport_data()
{
    QTest::addColumn<PopUpListType>("type");
    QTest::addColumn<QString>("button");
    // Each face has its own close button, so one list and one slider stand for the two cases.
    QTest::newRow("list") << PopUpListType::engine << "crosePopUpListButton";
    QTest::newRow("slider") << PopUpListType::steps << "sliderPopUpCancelButton";
}

void TestPopUpList::closeButtonsCloseAndReport()
{
    QFETCH(PopUpListType, type);
    QFETCH(QString, button);
    PopUpListViewController *popUp = present(type);
    auto *close = popUp->findChild<QPushButton *>(button);
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    // A lone "dismiss" shows that closing reports neither an engine nor a step value.
    QCOMPARE(m_screen->calls, QStringList {"dismiss"});
    QVERIFY(!m_screen->presentedViewController());
}

void TestPopUpList::inputImageActionsReportInTheirOrder_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("calls");
    // The order of the calls is what these rows test: string lists compare element by element, so
    // the same two calls the other way round would fail.
    QTest::newRow("replace: closed first, then the picker")
        << "replaceImageButton" << QStringList {"dismiss", "replace"};
    QTest::newRow("remove: removed first, then closed")
        << "removeImageButton" << QStringList {"remove", "dismiss"};
}

void TestPopUpList::inputImageActionsReportInTheirOrder()
{
    QFETCH(QString, button);
    QFETCH(QStringList, calls);
    PopUpListViewController *popUp = present(PopUpListType::imageSelection);
    QTest::mouseClick(popUp->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(m_screen->calls, calls);
    QVERIFY(!m_screen->presentedViewController());
}

QTEST_MAIN(TestPopUpList)
#include "tst_PopUpList.moc"
