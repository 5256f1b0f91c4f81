/*
 * Checks the ring drawn around the control that has keyboard focus: when it shows, which control
 * it follows, and what shape it takes. One ring, reached through FocusRing::instance(), serves the
 * whole application and exists once the style is installed, so initTestCase() does that first. The
 * cases then move focus with real key and mouse events and look at the painted pixels, or ask for
 * the corner radius directly.
 */
#include "shell/theme/AppColor.h"
#include "shell/theme/AppStyle.h"
#include "shell/theme/FocusRing.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class TestFocusRing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void ringFollowsTheKeyboardAndTheControlsShape();
    void cornerRadiusComesFromTheControl_data();
    void cornerRadiusComesFromTheControl();
    void noSquareFocusBoxInsideAPill();
};

void TestFocusRing::initTestCase()
{
    AppStyle::install();
    QVERIFY(FocusRing::instance());
}

void TestFocusRing::ringFollowsTheKeyboardAndTheControlsShape()
{
    QWidget window;
    window.resize(300, 200);
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QPushButton(QStringLiteral("Share"), &window);
    auto *pill = new QPushButton(QStringLiteral("Delete"), &window);
    for (QPushButton *button : {first, pill}) {
        // A radius of 20 on a height of 40 makes the ends half circles, so a ring that follows the
        // shape differs clearly from a box.
        button->setFixedSize(160, 40);
        button->setStyleSheet(
            QStringLiteral("QPushButton { border-radius: 20px; background: #333; color: white; }"));
        layout->addWidget(button);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    first->setFocus(Qt::OtherFocusReason);

    // A click gives focus but shows no ring.
    QTest::mouseClick(pill, Qt::LeftButton);
    // The focus must really have moved, or the missing ring would prove nothing.
    QCOMPARE(QApplication::focusWidget(), pill);
    FocusRing *ring = FocusRing::instance();
    QVERIFY(!ring->isVisible());

    // Moving with the keyboard shows it around the control that has focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), first);
    QVERIFY(ring->isVisible());
    QCOMPARE(ring->target(), first);
    // The button's rectangle is mapped to the window, the coordinates in which the ring's geometry
    // is compared.
    QVERIFY(ring->geometry().contains(QRect(first->mapTo(&window, QPoint()), first->size())));

    const QImage picture = ring->grab().toImage();
    const QColor blue = AppColor::color(AppColor::appBlueColor, first);
    // Takes a pixel as part of the ring if it is fairly opaque and near the theme's blue; the wide
    // margins allow for smoothed edges.
    const auto painted = [&](int x, int y) {
        const QColor pixel = picture.pixelColor(x, y);
        return pixel.alpha() > 100 && qAbs(pixel.blue() - blue.blue()) < 60;
    };
    // The ring runs along the middle of the long edges and round the ends, never into the corners
    // of the box around the pill.
    QVERIFY(painted(picture.width() / 2, 1));
    QVERIFY(painted(picture.width() / 2, picture.height() - 2));
    QVERIFY(!painted(2, 2));
    QVERIFY(!painted(picture.width() - 3, picture.height() - 3));

    // It moves on with the focus, and goes at the first mouse press.
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(ring->target(), pill);
    QVERIFY(ring->geometry().contains(QRect(pill->mapTo(&window, QPoint()), pill->size())));
    // Press and release are sent apart, so that the ring is seen to go at the press and not at the
    // end of a click.
    QTest::mousePress(first, Qt::LeftButton);
    QVERIFY(!ring->isVisible());
    QTest::mouseRelease(first, Qt::LeftButton);
}

void TestFocusRing::cornerRadiusComesFromTheControl_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QVariant>("property");
    QTest::addColumn<double>("expected");
    // Exactly half of the button's 40 points of height, the largest radius that is kept as it
    // stands.
    QTest::newRow("a pill's sheet") << QStringLiteral("QPushButton { border-radius: 20px; }") << QVariant()
                                    << 20.0;
    // 99 is cut to 40 / 2 = 20. This sheet also has no selector, so bare declarations must be read
    // as well.
    QTest::newRow("more than half the height is half the height")
        << QStringLiteral("border-radius:99px;") << QVariant() << 20.0;
    // Both are given and differ, so 12 can only have come from the property.
    QTest::newRow("the property wins") << QStringLiteral("border-radius: 20px;") << QVariant(12.0) << 12.0;
    QTest::newRow("nothing said: a small rounding") << QString() << QVariant() << 6.0;
}

void TestFocusRing::cornerRadiusComesFromTheControl()
{
    QFETCH(QString, sheet);
    QFETCH(QVariant, property);
    QFETCH(double, expected);
    QPushButton button;
    button.resize(120, 40);
    button.setStyleSheet(sheet);
    // An invalid QVariant marks a row without the property, which is then left unset rather than
    // set to an empty value.
    if (property.isValid())
        button.setProperty("cornerRadius", property);
    QCOMPARE(FocusRing::cornerRadiusOf(&button), expected);
}

void TestFocusRing::noSquareFocusBoxInsideAPill()
{
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("Clear all"), &window);
    button->setGeometry(10, 10, 160, 40);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border-radius: 20px; background: #222; color: #222; }"));
    window.resize(200, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // Tab as the reason makes this keyboard focus, the case in which a style would draw its focus
    // box.
    button->setFocus(Qt::TabFocusReason);
    QVERIFY(button->hasFocus());
    // Text and fill share one colour: anything else drawn inside the pill is a focus box.
    const QImage picture = button->grab().toImage();
    // Stays 22 points from the left and right, just past the ends of radius 20, and 2 from the top
    // and bottom, so the rounded corners and smoothed edges are not mistaken for a box.
    for (int x = 22; x < picture.width() - 22; ++x) {
        for (int y = 2; y < picture.height() - 2; ++y) {
            const QColor pixel = picture.pixelColor(x, y);
            QVERIFY2(qAbs(pixel.red() - 0x22) < 8 && qAbs(pixel.blue() - 0x22) < 8,
                qPrintable(QStringLiteral("%1 at %2,%3").arg(pixel.name()).arg(x).arg(y)));
        }
    }
}

QTEST_MAIN(TestFocusRing)
#include "tst_FocusRing.moc"
