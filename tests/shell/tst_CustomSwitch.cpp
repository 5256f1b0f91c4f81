/*
 * Checks a toggle switch whose thumb slides along a track: where the layout puts thumb, labels and
 * images, how a touch animates the change, and the spring curve taken by itself. The layout cases
 * set the size and state directly and read the geometry back at once. The touch cases send mouse
 * events and then wait for valueChanged, which comes only when the thumb has arrived. They rely on
 * a new switch being on, since neither sets the state before its first press.
 */
#include "shell/widgets/CustomSwitch.h"
#include "shell/widgets/CustomThumbView.h"
#include "shell/widgets/SpringCurve.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

class TestCustomSwitch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutPlacesTheThumb_data();
    void layoutPlacesTheThumb();
    void labelsSitInTheTwoHalves();
    void onAndOffImagesShowOnlyInTheirState();
    void aTouchTogglesAndReportsAfterTheAnimation();
    void aTouchDuringTheAnimationTurnsBackFromWhereTheThumbIs();
    void springSettlesAtTheEndAfterOvershooting();
};

void TestCustomSwitch::layoutPlacesTheThumb_data()
{
    // expectedOn and expectedOff are the thumb's top left corner in the two states. Both are
    // checked in every row, whichever state the row puts the switch in.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("padding");
    QTest::addColumn<QSizeF>("thumbSize");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QSizeF>("expectedThumb");
    QTest::addColumn<QPointF>("expectedOn");
    QTest::addColumn<QPointF>("expectedOff");
    QTest::addColumn<QColor>("expectedTrack");

    // An invalid QSizeF() leaves the thumb to be derived from the height: 31 less 1 of padding
    // above and below gives 29. Switched on, it rests against the right padding, at x = 51 - 1 -
    // 29 = 21.
    QTest::newRow("31 high, derived thumb, on") << QSize(51, 31) << 1.0 << QSizeF() << true << QSizeF(29, 29)
                                                << QPointF(21, 1) << QPointF(1, 1) << QColor(144, 202, 119);
    QTest::newRow("31 high, derived thumb, off")
        << QSize(51, 31) << 1.0 << QSizeF() << false << QSizeF(29, 29) << QPointF(21, 1) << QPointF(1, 1)
        << QColor(Qt::black);
    // With a fixed thumb the padding counts only sideways: x = 60 - 4 - 20 = 36 when on.
    // Vertically the thumb is centred, y = (30 - 20) / 2 = 5, not 4.
    QTest::newRow("fixed thumb, wider padding")
        << QSize(60, 30) << 4.0 << QSizeF(20, 20) << true << QSizeF(20, 20) << QPointF(36, 5) << QPointF(4, 5)
        << QColor(144, 202, 119);
}

void TestCustomSwitch::layoutPlacesTheThumb()
{
    QFETCH(QSize, size);
    QFETCH(double, padding);
    QFETCH(QSizeF, thumbSize);
    QFETCH(bool, on);
    QFETCH(QSizeF, expectedThumb);
    QFETCH(QPointF, expectedOn);
    QFETCH(QPointF, expectedOff);
    QFETCH(QColor, expectedTrack);

    CustomSwitch control;
    control.resize(size);
    control.setPadding(padding);
    control.setThumbSize(thumbSize);
    control.setIsOn(on);

    QCOMPARE(control.effectiveThumbSize(), expectedThumb);
    QCOMPARE(control.onPoint(), expectedOn);
    QCOMPARE(control.offPoint(), expectedOff);
    QCOMPARE(control.thumbView()->geometry(), QRectF(on ? expectedOn : expectedOff, expectedThumb).toRect());
    // Half the height as radius makes the square thumb a circle.
    QCOMPARE(control.thumbView()->cornerRadius(), expectedThumb.height() * 0.5);
    QCOMPARE(control.trackColor(), expectedTrack);
}

void TestCustomSwitch::labelsSitInTheTwoHalves()
{
    CustomSwitch control;
    control.resize(80, 30);
    // The switch is never shown here, so isVisible() would be false either way; isVisibleTo()
    // tells whether the label itself is hidden.
    QVERIFY(!control.labelOn()->isVisibleTo(&control));
    control.setAreLabelsShown(true);
    QVERIFY(control.labelOn()->isVisibleTo(&control));
    QCOMPARE(control.labelOn()->text(), QStringLiteral("On"));
    // Each label takes half of the 80 points less 2 towards the middle, 40 - 2 = 38, which leaves
    // a gap of 4 from 38 to 42.
    QCOMPARE(control.labelOn()->geometry(), QRect(0, 0, 38, 30));
    QCOMPARE(control.labelOff()->geometry(), QRect(42, 0, 38, 30));
}

void TestCustomSwitch::onAndOffImagesShowOnlyInTheirState()
{
    CustomSwitch control;
    control.resize(51, 31);
    QImage mark(10, 10, QImage::Format_ARGB32);
    mark.fill(Qt::red);
    control.setOnImage(mark);
    QCOMPARE(control.onImageAlpha(), 0.0); // only one of the two images: neither is shown
    control.setOffImage(mark);
    QCOMPARE(control.onImageAlpha(), 1.0);
    QCOMPARE(control.offImageAlpha(), 0.0);
    // The image is centred where the thumb rests in that state: 21 + 29 / 2 = 35.5 when on, 1 +
    // 14.5 = 15.5 when off.
    QCOMPARE(control.onImageViewFrame().center(), QPointF(35.5, 15.5));
    control.setIsOn(false);
    QCOMPARE(control.onImageAlpha(), 0.0);
    QCOMPARE(control.offImageAlpha(), 1.0);
    QCOMPARE(control.offImageViewFrame().center(), QPointF(15.5, 15.5));
}

void TestCustomSwitch::aTouchTogglesAndReportsAfterTheAnimation()
{
    CustomSwitch control;
    control.resize(51, 31);
    control.setAnimationDuration(0.2);
    QSignalSpy changed(&control, &CustomSwitch::valueChanged);

    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(control.isOn(), false); // flipped as the touch begins
    QVERIFY(control.isAnimating());
    QCOMPARE(changed.count(), 0); // reported only once the thumb has arrived
    // Letting go elsewhere on the switch must not flip it a second time; the single report of
    // false below shows that.
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(40, 10));

    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), false);
    QVERIFY(!control.isAnimating());
    QCOMPARE(control.thumbView()->pos(), QPoint(1, 1));
    QCOMPARE(control.trackColor(), QColor(Qt::black));
}

void TestCustomSwitch::aTouchDuringTheAnimationTurnsBackFromWhereTheThumbIs()
{
    CustomSwitch control;
    control.resize(51, 31);
    control.setAnimationDuration(0.3);
    QSignalSpy changed(&control, &CustomSwitch::valueChanged);

    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(10, 10));
    // 21 is the resting place when on, so a smaller x proves that the second press lands after the
    // thumb has left it.
    QTRY_VERIFY(control.thumbView()->x() < 21); // on its way
    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(control.isOn(), true);

    QTRY_COMPARE(changed.count(), 1);
    // The first report to arrive carries the second turn's value, so the interrupted turn to off
    // has reported nothing.
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    QCOMPARE(control.thumbView()->pos(), QPoint(21, 1));
}

void TestCustomSwitch::springSettlesAtTheEndAfterOvershooting()
{
    QCOMPARE(SpringCurve::progress(0.0), 0.0);
    QCOMPARE(SpringCurve::progress(1.0), 1.0);
    qreal peak = 0.0;
    // The two ends are pinned exactly above, so only the 99 points between them are sampled for
    // the overshoot.
    for (int i = 1; i < 100; ++i)
        peak = std::max(peak, SpringCurve::progress(i / 100.0));
    QVERIFY(peak > 1.01 && peak < 1.1);
    // Close to the end the curve has to be nearly at rest, or the thumb would jump visibly when it
    // is set to its final place.
    QVERIFY(qAbs(SpringCurve::progress(0.99) - 1.0) < 0.005);
}

QTEST_MAIN(TestCustomSwitch)
#include "tst_CustomSwitch.moc"
