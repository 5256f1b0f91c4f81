#include "screens/create/StyleStripView.h"
#include "shell/widgets/AIStyleCollectionCell.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

class TestStyleStripView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyTilesInViewExist();
    void aReusedTileReportsItsNewItem();
};

namespace {

// Records which item each tile was last configured for.
struct Configured
{
    QHash<AIStyleCollectionCell *, int> items;
    void operator()(AIStyleCollectionCell *cell, int index) { items.insert(cell, index); }
};

} // namespace

// A catalogue of any length costs a handful of tiles: each one is a tree of styled widgets.
void TestStyleStripView::onlyTilesInViewExist()
{
    StyleStripView strip;
    strip.resize(390, 90);
    strip.show();
    auto configured = std::make_shared<Configured>();
    strip.setCellConfigurator(
        [configured](AIStyleCollectionCell *cell, int index) { (*configured)(cell, index); });
    strip.reloadData(10'000);

    QCOMPARE(strip.numberOfItems(), 10'000);
    const int tiles = int(strip.findChildren<AIStyleCollectionCell *>().size());
    QVERIFY2(tiles <= 8, qPrintable(QString::number(tiles)));
    QVERIFY(strip.cellForItem(0));
    QVERIFY(!strip.cellForItem(5000));

    strip.horizontalScrollBar()->setValue(strip.horizontalScrollBar()->maximum());
    QVERIFY(strip.cellForItem(9999));
    QVERIFY(!strip.cellForItem(0));
    QCOMPARE(configured->items.value(strip.cellForItem(9999)), 9999);
    QCOMPARE(int(strip.findChildren<AIStyleCollectionCell *>().size()), tiles);
}

void TestStyleStripView::aReusedTileReportsItsNewItem()
{
    StyleStripView strip;
    strip.resize(390, 90);
    strip.show();
    strip.reloadData(300);
    QSignalSpy selected(&strip, &StyleStripView::didSelectItem);

    strip.scrollToItemCentered(250, false);
    AIStyleCollectionCell *tile = strip.cellForItem(250);
    QVERIFY(tile);
    QVERIFY(tile->isVisible());
    QTest::mouseClick(tile, Qt::LeftButton);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().first().toInt(), 250);

    // Fewer items than before: tiles of items that are gone are put away.
    strip.reloadData(3);
    QVERIFY(!strip.cellForItem(250));
    QVERIFY(strip.cellForItem(2));
}

QTEST_MAIN(TestStyleStripView)
#include "tst_StyleStripView.moc"
