/*
 * Checks how far a presented sheet must be dragged down before letting go dismisses it. Each row
 * presents a sheet over a root screen in a fresh fixture, then calls the drag handler directly
 * with a distance in place of a real gesture, first as a move and then as the release.
 */
#include "platform/ui/ViewController.h"
#include "shell/widgets/DragToDismiss.h"
#include "support/ScreenFixture.h"

#include <QTest>

class TestDragToDismiss : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void releasingDecidesByDistance_data();
    void releasingDecidesByDistance();

private:
    std::unique_ptr<ScreenFixture> m_fixture;
};

void TestDragToDismiss::init()
{
    m_fixture = std::make_unique<ScreenFixture>();
    QVERIFY(m_fixture->isValid());
}

void TestDragToDismiss::cleanup()
{
    m_fixture.reset();
}

void TestDragToDismiss::releasingDecidesByDistance_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("dismissed");
    // The two rows on either side of the limit pin it down: 160 itself still springs back, and
    // only more than 160 dismisses.
    QTest::newRow("160 points springs back") << 160.0 << false;
    QTest::newRow("161 points dismisses") << 161.0 << true;
    QTest::newRow("an upward drag stays") << -200.0 << false;
}

void TestDragToDismiss::releasingDecidesByDistance()
{
    QFETCH(double, distance);
    QFETCH(bool, dismissed);

    ViewController *root = m_fixture->show(new ViewController);
    auto *sheet = new ViewController;
    sheet->setModalPresentationStyle(ViewController::ModalPresentationStyle::OverFullScreen);
    root->present(sheet, false);
    QTRY_COMPARE(root->presentedViewController(), sheet);
    const QPoint resting = sheet->pos();

    auto *drag = new DragToDismiss(sheet, sheet);
    drag->panChanged(distance);
    // The sheet follows the finger downwards only: 161 moves it by 161, while -200 counts as 0 and
    // leaves it at rest.
    QCOMPARE(sheet->pos(), resting + QPoint(0, distance > 0 ? int(distance) : 0));
    drag->panEnded(distance);

    if (dismissed) {
        // Leaving may take some turns of the event loop, so this waits, while a sheet that stays
        // must be back in place as soon as panEnded() returns.
        QTRY_VERIFY(!root->presentedViewController());
    } else {
        QCOMPARE(root->presentedViewController(), sheet);
        QCOMPARE(sheet->pos(), resting);
    }
}

QTEST_MAIN(TestDragToDismiss)
#include "tst_DragToDismiss.moc"
