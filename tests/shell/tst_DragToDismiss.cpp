#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/widgets/DragToDismiss.h"

#include <QTest>

class TestDragToDismiss : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewAnimation::setAnimationsEnabled(false); }
    void releasingDecidesByDistance_data();
    void releasingDecidesByDistance();
};

void TestDragToDismiss::releasingDecidesByDistance_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("dismissed");
    QTest::newRow("160 points springs back") << 160.0 << false;
    QTest::newRow("161 points dismisses") << 161.0 << true;
    QTest::newRow("an upward drag stays") << -200.0 << false;
}

void TestDragToDismiss::releasingDecidesByDistance()
{
    QFETCH(double, distance);
    QFETCH(bool, dismissed);

    Window window;
    auto *root = new ViewController;
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    auto *sheet = new ViewController;
    sheet->setModalPresentationStyle(ViewController::ModalPresentationStyle::OverFullScreen);
    root->present(sheet, false);
    QTRY_COMPARE(root->presentedViewController(), sheet);
    const QPoint resting = sheet->pos();

    auto *drag = new DragToDismiss(sheet, sheet);
    drag->panChanged(distance);
    QCOMPARE(sheet->pos(), resting + QPoint(0, distance > 0 ? int(distance) : 0));
    drag->panEnded(distance);

    if (dismissed) {
        QTRY_VERIFY(!root->presentedViewController());
    } else {
        QCOMPARE(root->presentedViewController(), sheet);
        QCOMPARE(sheet->pos(), resting);
    }
}

QTEST_MAIN(TestDragToDismiss)
#include "tst_DragToDismiss.moc"
