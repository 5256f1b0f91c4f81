/*
 * Runs the sizing rules of AdaptiveColumns, WindowPlacement and ReadableColumn against fixed
 * numbers. Three of the tests are table-driven: a _data function lists inputs and expected
 * results, and Qt Test runs the function of the same name once for each row, reading the row back
 * with QFETCH by the column's name and type. Those tables and the store test work on plain
 * rectangles and maps with screens given as values, so their results don't depend on the desktop
 * they run on. Only the readable column test opens a real window.
 */
#include "platform/ui/AdaptiveColumns.h"
#include "platform/ui/ReadableColumn.h"
#include "platform/ui/WindowPlacement.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// How the window and its screens size themselves for the room they get: the column count of a
// grid, the first window on a screen, the window brought back where it was, and the readable
// column of a wide screen.
class tst_WindowSizing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnsFollowTheWidth_data();
    void columnsFollowTheWidth();
    void firstWindowFitsItsScreen_data();
    void firstWindowFitsItsScreen();
    void placementComesBackOnAScreenThatExists_data();
    void placementComesBackOnAScreenThatExists();
    void placementSurvivesTheStoreAndRejectsWhatIsNotOne();
    void readableColumnKeepsTheScreensOwnMargins();
};

// The tile width is what the gaps leave over: 1280 with five columns gives (1280 - 20 - 4 × 10) /
// 5 = 244 a tile. The rows at 600 and 601 pin the step from the compact count to the computed one,
// and the last row shows that the compact count is also a floor on a wider window.
void tst_WindowSizing::columnsFollowTheWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("compact");
    QTest::addColumn<int>("columns");
    // Grids with 10 points between tiles and 10 at each side, as the ideas and projects have.
    QTest::newRow("the smallest window keeps the phone's two") << 360.0 << 2 << 2;
    QTest::newRow("a phone") << 390.0 << 2 << 2;
    QTest::newRow("the widest phone") << 600.0 << 2 << 2;
    QTest::newRow("just wider than a phone") << 601.0 << 2 << 3;
    QTest::newRow("800") << 800.0 << 2 << 3;
    QTest::newRow("1280") << 1280.0 << 2 << 5;
    QTest::newRow("1920") << 1920.0 << 2 << 8;
    QTest::newRow("never fewer than the phone's") << 700.0 << 4 << 4;
}

void tst_WindowSizing::columnsFollowTheWidth()
{
    QFETCH(double, width);
    QFETCH(int, compact);
    QFETCH(int, columns);
    const int count = AdaptiveColumns::count(width, compact, 10.0, 20.0);
    QCOMPARE(count, columns);
    // Tile limits are checked only where the count rose above the compact one: on a phone, or
    // where the compact count is the floor, the tile may fall outside them. At 601 three columns
    // give (601 - 20 - 20) / 3 = 187.
    if (AdaptiveColumns::isRegular(width) && count > compact) {
        const double tile = AdaptiveColumns::tileWidth(width, count, 10.0, 20.0);
        QVERIFY2(tile >= AdaptiveColumns::minimumTileWidth && tile <= AdaptiveColumns::maximumTileWidth,
            qPrintable(QString::number(tile)));
    }
}

// Both low screens give up 48 points of their height: 772 - 48 = 724 and 600 - 48 = 552. At 724
// the phone's proportions would give a width of 390 × 724 / 844, about 335, so the width stops at
// the smallest, 360.
void tst_WindowSizing::firstWindowFitsItsScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    QTest::newRow("a tall screen: the phone's size") << QRect(0, 0, 1920, 1050) << QSize(390, 844);
    // 800 high less the panel: the window keeps the phone's proportions at the height that fits.
    QTest::newRow("1280x800") << QRect(0, 28, 1280, 772) << QSize(360, 724);
    QTest::newRow("a second screen to the right") << QRect(1920, 0, 1280, 1024) << QSize(390, 844);
    // Fitting the screen goes before the smallest height: 552 is under the 600 passed as the
    // minimum, while the width holds at 360.
    QTest::newRow("a very low screen: never below the smallest") << QRect(0, 0, 1024, 600) << QSize(360, 552);
}

void tst_WindowSizing::firstWindowFitsItsScreen()
{
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    const QRect first = WindowPlacement::firstGeometry(available, QSize(390, 844), QSize(360, 600));
    QCOMPARE(first.size(), size);
    QVERIFY2(available.contains(first), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(first.x())
                                                       .arg(first.y())
                                                       .arg(first.width())
                                                       .arg(first.height())));
    // QRect works in whole points and rounds its centre, so a centred window may be off by one.
    QVERIFY(std::abs(first.center().x() - available.center().x()) <= 1);
}

void tst_WindowSizing::placementComesBackOnAScreenThatExists_data()
{
    using Screens = QList<WindowPlacement::Screen>;
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<Screens>("screens");
    QTest::addColumn<QRect>("restored"); // invalid: not restored

    const Screens two {{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1050)},
        {QStringLiteral("HDMI-1"), QRect(1920, 0, 1280, 1024)}};
    QTest::newRow("as it was") << QRect(100, 80, 1000, 700) << QStringLiteral("DP-1") << two
                               << QRect(100, 80, 1000, 700);
    QTest::newRow("on the second screen") << QRect(2000, 50, 800, 900) << QStringLiteral("HDMI-1") << two
                                          << QRect(2000, 50, 800, 900);
    // A window cut from 1800 × 1000 to 1280 × 772 is as large as the screen, so the origin is the
    // only position left for it.
    QTest::newRow("its screen got smaller: shrunk and moved inside")
        << QRect(200, 100, 1800, 1000) << QStringLiteral("DP-1")
        << Screens {{QStringLiteral("DP-1"), QRect(0, 0, 1280, 772)}} << QRect(0, 0, 1280, 772);
    // The right edge would be 1700 + 600 = 2300 and the bottom 900 + 700 = 1600, so the window
    // moves to 1920 - 600 = 1320 and 1050 - 700 = 350 with its size kept. Part of it lay over
    // HDMI-1, but the screen it was saved on wins.
    QTest::newRow("hanging off its screen's edge: moved back")
        << QRect(1700, 900, 600, 700) << QStringLiteral("DP-1") << two << QRect(1320, 350, 600, 700);
    // No screen has the saved name, so the one the saved rectangle lies on is taken instead. The
    // height of 900 is cut to 740, which leaves 0 as the only y that fits, and x stays 100.
    QTest::newRow("its screen is gone, another shows it under a new name")
        << QRect(100, 100, 800, 900) << QStringLiteral("DP-2")
        << Screens {{QStringLiteral("eDP-1"), QRect(0, 0, 1366, 740)}} << QRect(100, 0, 800, 740);
    // The window starts at x 2000, past the 1920 where the one remaining screen ends. The default
    // QRect is invalid and stands for no result.
    QTest::newRow("its screen is gone and nothing shows it")
        << QRect(2000, 50, 800, 900) << QStringLiteral("HDMI-1")
        << Screens {{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1050)}} << QRect();
    QTest::newRow("smaller than the smallest window: grown to it")
        << QRect(10, 10, 200, 300) << QStringLiteral("DP-1") << two << QRect(10, 10, 360, 600);
}

void tst_WindowSizing::placementComesBackOnAScreenThatExists()
{
    using Screens = QList<WindowPlacement::Screen>;
    QFETCH(QRect, saved);
    QFETCH(QString, screen);
    QFETCH(Screens, screens);
    QFETCH(QRect, restored);
    WindowPlacement placement;
    placement.normalGeometry = saved;
    placement.screenName = screen;
    const std::optional<QRect> result = placement.restoredGeometry(screens, QSize(360, 600));
    // The optional must be filled exactly when the row expects a valid rectangle; the condition
    // below keeps an empty one from being read.
    QCOMPARE(result.has_value(), restored.isValid());
    if (result)
        QCOMPARE(*result, restored);
}

void tst_WindowSizing::placementSurvivesTheStoreAndRejectsWhatIsNotOne()
{
    WindowPlacement placement;
    // A negative x is a legal position and must come back unchanged, unlike the negative height
    // further down, which makes the placement invalid.
    placement.normalGeometry = QRect(-40, 20, 900, 700);
    placement.maximized = true;
    placement.screenName = QStringLiteral("DP-1");
    const WindowPlacement back = WindowPlacement::fromMap(placement.toMap());
    QCOMPARE(back.normalGeometry, placement.normalGeometry);
    QVERIFY(back.maximized);
    QCOMPARE(back.screenName, placement.screenName);

    QVariantMap broken = placement.toMap();
    broken.remove(QStringLiteral("width"));
    QVERIFY(!WindowPlacement::fromMap(broken).isValid());
    // The map is built anew to bring the width back, so the height is the only bad entry in this
    // check and the next.
    broken = placement.toMap();
    broken[QStringLiteral("height")] = -5;
    QVERIFY(!WindowPlacement::fromMap(broken).isValid());
    broken[QStringLiteral("height")] = QStringLiteral("tall");
    QVERIFY(!WindowPlacement::fromMap(broken).isValid());
    // An empty map, as when nothing has been stored yet, must restore nothing even though a screen
    // is there to take the window.
    QVERIFY(!WindowPlacement::fromMap({}).restoredGeometry({{QStringLiteral("DP-1"), QRect(0, 0, 800, 600)}}, {})
                 .has_value());
}

void tst_WindowSizing::readableColumnKeepsTheScreensOwnMargins()
{
    QWidget screen;
    // Installed before the layout exists, so the layout and its margins have to be picked up later
    // than this call.
    ReadableColumn::install(&screen, 600);
    auto *column = new QVBoxLayout(&screen);
    column->setContentsMargins(18, 5, 12, 7);
    column->addWidget(new QLabel(QStringLiteral("text"), &screen));
    screen.resize(390, 700);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QCOMPARE(column->contentsMargins(), QMargins(18, 5, 12, 7));
    // The 600 includes the column's own margins: 1000 - 600 leaves 400, so each side gets 200 on
    // top of its 18 or 12. QTRY_COMPARE polls, which allows the margins to change on a later turn
    // of the event loop.
    screen.resize(1000, 700);
    QTRY_COMPARE(column->contentsMargins(), QMargins(218, 5, 212, 7));
    // Under 600 again, the first margins must return exactly, so the added room may not build up
    // from one resize to the next.
    screen.resize(500, 700);
    QTRY_COMPARE(column->contentsMargins(), QMargins(18, 5, 12, 7));
}

QTEST_MAIN(tst_WindowSizing)
#include "tst_WindowSizing.moc"
