/*
 * Tests the sheet on which a user sets a custom image size with two stepped sliders. Opened over a
 * recording screen, the sheet takes a starting size, turns slider positions into steps of 64 from
 * 512 upwards, updates its labels and preview, and reports sizes to the recorder as text such as
 * "customSize:576x512". Those recorded calls are the main evidence: most tests open the sheet, act
 * on it and then read the list. Time comes from the fixture's manual queue, which a test has to
 * advance for delayed work to happen.
 */
#include "ExpertModeRecorder.h"
#include "SliderDriver.h"
#include "platform/MainQueue.h"
#include "platform/ManualMainQueue.h"
#include "platform/ui/RecordingHapticFeedback.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/create/CustomAspectRatioView.h"
#include "screens/create/SliderTickMarks.h"
#include "screens/create/TrackSlider.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestCustomAspectRatio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensOnTheSizeInForce_data();
    void opensOnTheSizeInForce();
    void twoStepsOfEachSliderApply640By640();
    void theFirstStepOfEitherSliderCountsAsAChange();
    void doneWithoutAStepReportsNothingAndRemovesTheSheet();
    void tickMarksAppearATenthOfASecondAfterLoading();
    void previewKeepsTheProportionInsideItsContainer_data();
    void previewKeepsTheProportionInsideItsContainer();
    void tapsOnTheDimmedScreenDoNotReachIt();

private:
    CustomAspectRatioView *openSheet(const QSizeF &size);

    std::unique_ptr<ScreenFixture> m_fixture;
    ExpertModeRecorder *m_screen = nullptr;
    // Held here as well as by UiServices, so a test can read the impacts recorded while the sheet
    // was in use.
    std::shared_ptr<RecordingHapticFeedback> m_haptics;
};

void TestCustomAspectRatio::init()
{
    m_fixture = std::make_unique<ScreenFixture>();
    m_haptics = std::make_shared<RecordingHapticFeedback>();
    // Installed before any sheet is opened, so the feedback of its sliders goes to the recorder.
    UiServices::setHaptics(m_haptics);
    m_screen = m_fixture->show(new ExpertModeRecorder);
}

void TestCustomAspectRatio::cleanup()
{
    m_fixture.reset();
    UiServices::setHaptics(nullptr);
}

CustomAspectRatioView *TestCustomAspectRatio::openSheet(const QSizeF &size)
{
    // The same object is passed twice, once as the screen to cover and once as the receiver of the
    // chosen sizes.
    return CustomAspectRatioView::present(m_screen, m_screen, size);
}

void TestCustomAspectRatio::opensOnTheSizeInForce_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("widthStep");
    QTest::addColumn<double>("heightStep");
    QTest::addColumn<QString>("text");
    // A step is (side - 512) / 64: 512 gives 0, 640 gives 128 / 64 = 2, 768 gives 256 / 64 = 4 and
    // 1024 gives 512 / 64 = 8, the highest step.
    QTest::newRow("square") << QSizeF(512, 512) << 0.0 << 0.0 << "512x512";
    QTest::newRow("3:2") << QSizeF(768, 512) << 4.0 << 0.0 << "768x512";
    QTest::newRow("custom") << QSizeF(640, 1024) << 2.0 << 8.0 << "640x1024";
}

void TestCustomAspectRatio::opensOnTheSizeInForce()
{
    QFETCH(QSizeF, size);
    QFETCH(double, widthStep);
    QFETCH(double, heightStep);
    QFETCH(QString, text);
    CustomAspectRatioView *sheet = openSheet(size);
    QCOMPARE(sheet->geometry(), m_screen->rect());
    QCOMPARE(sheet->lastAspectSize, size);
    QCOMPARE(sheet->widthValueSlider->value(), widthStep);
    QCOMPARE(sheet->heightValueSlider->value(), heightStep);
    QCOMPARE(sheet->aspectSizeLabel->text(), text);
    QCOMPARE(sheet->widthValueLabel->text(), QString::number(size.width()));
    QCOMPARE(sheet->heightValueLabel->text(), QString::number(size.height()));
    QCOMPARE(sheet->blurViewBottomConstraint, CustomAspectRatioView::shownBottom);
    // QRect::bottom() is the last row inside, so one is added to get the true edge, which lies 30
    // above the bottom of the screen.
    QCOMPARE(sheet->blurBgContainerView->geometry().bottom() + 1, m_screen->height() - 30);
    // Merely opening the sheet must not report a size.
    QVERIFY(m_screen->calls.isEmpty());
}

void TestCustomAspectRatio::twoStepsOfEachSliderApply640By640()
{
    CustomAspectRatioView *sheet = openSheet(QSizeF(512, 512));
    SliderDriver width(sheet->widthValueSlider);
    // Positions are cut down to whole steps, not rounded: 1.3 is step 1 (576) and 2.6 is step 2
    // (640), where rounding would give 3. The release at 2.7 is still step 2, so it adds no
    // report.
    width.press(1.3);
    width.move(2.6);
    width.release(2.7);
    SliderDriver height(sheet->heightValueSlider);
    height.press(1.5);
    height.move(2.2);
    height.release(2.9);
    // Two new steps on each slider make four reports, and the height reports already carry the
    // width of 640 set before.
    QCOMPARE(m_screen->calls,
        (QStringList {
            "customSize:576x512", "customSize:640x512", "customSize:640x576", "customSize:640x640"}));
    QCOMPARE(sheet->aspectSizeLabel->text(), QStringLiteral("640x640"));
    QCOMPARE(sheet->widthValueLabel->text(), QStringLiteral("640"));
    QCOMPARE(sheet->heightValueLabel->text(), QStringLiteral("640"));
    // The thumb settles on the whole step although it was let go at 2.7.
    QCOMPARE(sheet->widthValueSlider->value(), 2.0);
    QCOMPARE(sheet->heightValueSlider->value(), 2.0);
    QCOMPARE(m_haptics->impacts().size(), 4);
    const QRect preview = sheet->aspectSizeView->geometry();
    // One pixel of difference is allowed for rounding to whole pixels.
    QVERIFY2(qAbs(preview.width() - preview.height()) <= 1, "a square size gives a square preview");
}

void TestCustomAspectRatio::theFirstStepOfEitherSliderCountsAsAChange()
{
    // Starting from 768 × 512, a first touch on the height slider that stays on step 0 is still
    // a change: each slider's last step starts at 512, which no slider step equals.
    CustomAspectRatioView *sheet = openSheet(QSizeF(768, 512));
    SliderDriver height(sheet->heightValueSlider);
    // Both 0.4 and 0.6 belong to step 0, that is a height of 512. The press reports once, and the
    // release adds nothing because the step is the same as the one just reported.
    height.press(0.4);
    height.release(0.6);
    QCOMPARE(m_screen->calls, QStringList {"customSize:768x512"});
}

void TestCustomAspectRatio::doneWithoutAStepReportsNothingAndRemovesTheSheet()
{
    // A guarded pointer, because the sheet deletes itself and the test has to see that it is gone.
    QPointer<CustomAspectRatioView> sheet = openSheet(QSizeF(768, 512));
    QTest::mouseClick(sheet->doneButton, Qt::LeftButton);
    QCOMPARE(sheet->blurViewBottomConstraint, CustomAspectRatioView::hiddenBottom);
    // Deferred deletion waits for the event loop, which this test does not return to, so the
    // pending delete is delivered by hand. The sheet's constraint is read before this line, while
    // the object still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!sheet, "the sheet is removed once it has slid away");
    QVERIFY2(m_screen->calls.isEmpty(), "Done reports nothing: the earlier size stays in force");
}

void TestCustomAspectRatio::tickMarksAppearATenthOfASecondAfterLoading()
{
    CustomAspectRatioView *sheet = openSheet(QSizeF(512, 512));
    QVERIFY(SliderTickMarks::marks(sheet->widthValueSlider).isEmpty());
    m_fixture->queue().advance(0.09);
    QVERIFY(SliderTickMarks::marks(sheet->widthValueSlider).isEmpty());
    // Up to exactly 0.1 s: 0.09 + 0.01 falls just short of 0.1 in binary floating point.
    m_fixture->queue().advance(0.1 - m_fixture->queue().now());
    QCOMPARE(m_fixture->queue().now(), 0.1);
    for (TrackSlider *slider : {sheet->widthValueSlider, sheet->heightValueSlider}) {
        const QList<QWidget *> marks = SliderTickMarks::marks(slider);
        // Steps 1 to 8 have a mark; step 0 has none.
        QCOMPARE(marks.size(), 8);
        QList<int> centres;
        for (QWidget *mark : marks) {
            QCOMPARE(mark->y(), 14);
            centres << mark->x() + 2;
        }
        // The order in which the marks are listed is not relied on: sorted from left to right,
        // entry step - 1 belongs to that step.
        std::sort(centres.begin(), centres.end());
        // Mark i sits on the thumb's place for step i.
        for (int step = 1; step <= 8; ++step)
            QVERIFY(qAbs(centres.at(step - 1) - slider->positionForValue(step)) <= 1.0);
        QVERIFY(!slider->minimumTrackImage().isNull());
        QVERIFY(!slider->maximumTrackImage().isNull());
    }
    // Placing the marks a second time must replace the old ones and leave 8, not add up to 16.
    sheet->placeTickMarks();
    QCOMPARE(SliderTickMarks::marks(sheet->heightValueSlider).size(), 8);
}

void TestCustomAspectRatio::previewKeepsTheProportionInsideItsContainer_data()
{
    QTest::addColumn<QSizeF>("aspect");
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<QRectF>("expected");
    // The width decides: 1024 shrinks to 200, so 512 becomes 100, and the spare height of 100 is
    // split into 50 above and 50 below.
    QTest::newRow("wide in a square")
        << QSizeF(1024, 512) << QRectF(0, 0, 200, 200) << QRectF(0, 50, 200, 100);
    // The height decides: 1024 shrinks to 200 and 512 to 100. The left edge is 10 + (300 - 100) /
    // 2 = 110, so the container's own offset counts.
    QTest::newRow("tall in a wide box")
        << QSizeF(512, 1024) << QRectF(10, 0, 300, 200) << QRectF(110, 0, 100, 200);
    // A container without any area gives an empty rectangle.
    QTest::newRow("empty bounds") << QSizeF(512, 512) << QRectF(0, 0, 0, 0) << QRectF(0, 0, 0, 0);
}

void TestCustomAspectRatio::previewKeepsTheProportionInsideItsContainer()
{
    QFETCH(QSizeF, aspect);
    QFETCH(QRectF, bounds);
    QFETCH(QRectF, expected);
    QCOMPARE(CustomAspectRatioView::aspectFitRect(aspect, bounds), expected);
}

void TestCustomAspectRatio::tapsOnTheDimmedScreenDoNotReachIt()
{
    auto *below = new QPushButton(QStringLiteral("below"), m_screen);
    below->setGeometry(10, 10, 100, 40);
    below->show();
    QSignalSpy clicked(below, &QPushButton::clicked);
    CustomAspectRatioView *sheet = openSheet(QSizeF(512, 512));
    // The point (30, 30) lies over the button, which spans x 10 to 110 and y 10 to 50, since the
    // sheet covers the screen from its top left corner. The click must neither reach the button
    // nor close the sheet.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(clicked.count(), 0);
    QVERIFY(sheet->isVisible());
}

QTEST_MAIN(TestCustomAspectRatio)
#include "tst_CustomAspectRatio.moc"
