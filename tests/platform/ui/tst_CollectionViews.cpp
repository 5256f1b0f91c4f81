#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/WaterfallLayout.h"

#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

namespace {

class CountingCell : public CollectionViewCell
{
public:
    static inline int made = 0;
    CountingCell() { ++made; }
    void prepareForReuse() override { ++reused; }
    int reused = 0;
};

// One data source and delegate for the collection cases: sizes per item, taps and rests recorded.
class Items : public QObject,
              public CollectionViewDataSource,
              public CollectionViewDelegateFlowLayout,
              public WaterfallLayoutDelegate
{
public:
    QList<QSizeF> sizes;
    std::optional<int> columns;
    QList<IndexPath> selected;
    int rests = 0;

    int numberOfItemsInSection(CollectionView *, int) override { return static_cast<int>(sizes.size()); }
    CollectionViewCell *cellForItemAt(CollectionView *view, const IndexPath &path) override
    {
        return view->dequeueReusableCell(QStringLiteral("Cell"), path);
    }
    std::optional<QSizeF> sizeForItemAt(
        CollectionView *, CollectionViewFlowLayout *, const IndexPath &path) override
    {
        return sizes.at(path.item);
    }
    QSizeF sizeForItemAt(CollectionView *, WaterfallLayout *, const IndexPath &path) override
    {
        return sizes.at(path.item);
    }
    std::optional<int> columnCountForSection(CollectionView *, WaterfallLayout *, int) override
    {
        return columns;
    }
    void didSelectItemAt(CollectionView *, const IndexPath &path) override { selected << path; }
    void scrollViewDidEndDecelerating(ScrollView *) override { ++rests; }
};

// Squares of 100 points without gaps, three by three in sight.
std::unique_ptr<CollectionView> squareGrid(Items &items)
{
    auto *layout = new CollectionViewFlowLayout;
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    auto view = std::make_unique<CollectionView>(layout);
    view->registerCell<CountingCell>(QStringLiteral("Cell"));
    view->setDataSource(&items);
    view->setDelegate(&items);
    view->resize(300, 300);
    return view;
}

class TextCell : public TableViewCell
{
public:
    TextCell()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 12);
        label = new QLabel(this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    QLabel *label;
};

class Prompts : public QObject, public TableViewDataSource, public TableViewDelegate
{
public:
    QStringList prompts;
    QList<IndexPath> chosen;

    int numberOfRowsInSection(TableView *, int) override { return static_cast<int>(prompts.size()); }
    TableViewCell *cellForRowAt(TableView *table, const IndexPath &path) override
    {
        auto *cell = static_cast<TextCell *>(
            table->dequeueReusableCell(QStringLiteral("PromptHistoryTableCell"), path));
        cell->label->setText(prompts.at(path.row()));
        return cell;
    }
    void didSelectRowAt(TableView *, const IndexPath &path) override { chosen << path; }
};

QRect frameOf(CollectionView &view, int item)
{
    return view.layoutAttributesForItem(IndexPath::forItem(item))->frame;
}

} // namespace

class TestCollectionViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ViewAnimation::setAnimationsEnabled(false); }
    void cleanup() { ViewAnimation::setAnimationsEnabled(true); }

    void waterfallGeometry_data();
    void waterfallGeometry();
    void flowLayoutStripOfSquareTiles();
    void onlyCellsInSightExistAndAreReused();
    void tappingACellSelectsItsItem();
    void theKeyboardMovesThroughTheGridAndChooses_data();
    void theKeyboardMovesThroughTheGridAndChooses();
    void scrollToItemCentresIt();
    void pagingComesToRestOnWholePages_data();
    void pagingComesToRestOnWholePages();
    void aDragScrollsWithoutTappingTheCellUnderIt();
    void controlsWithDragsOfTheirOwnKeepThem();
    void tableRowsTakeTheHeightTheirTextNeeds();
    void aLongTableBuildsOnlyTheRowsInSight();
    void emptyTableShowsItsBackgroundView();
};

void TestCollectionViews::waterfallGeometry_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<std::optional<int>>("columns");
    QTest::addColumn<QList<QSizeF>>("sizes");
    QTest::addColumn<QList<QRect>>("frames");
    QTest::addColumn<int>("contentHeight");

    const QList<QSizeF> projects {{512, 768}, {512, 512}, {512, 512}, {768, 512}};
    // 390 wide, insets 10 left and right, 10 between columns: columns 180 wide at x 10 and 200.
    QTest::newRow("two columns, each item under the shortest column")
        << int(WaterfallLayout::ItemRenderDirection::ShortestFirst) << std::optional<int>() << projects
        << QList<QRect> {{10, 0, 180, 270}, {200, 0, 180, 180}, {200, 190, 180, 180}, {10, 280, 180, 120}}
        << 400;
    QTest::newRow("two columns in turn from the left")
        << int(WaterfallLayout::ItemRenderDirection::LeftToRight) << std::optional<int>() << projects
        << QList<QRect> {{10, 0, 180, 270}, {200, 0, 180, 180}, {10, 280, 180, 180}, {200, 190, 180, 120}}
        << 460;
    // Three columns: (390 - 20 - 20) / 3 = 116 wide; a size without width is a height as it is.
    QTest::newRow("three columns from the delegate, a raw height")
        << int(WaterfallLayout::ItemRenderDirection::ShortestFirst) << std::optional<int>(3)
        << QList<QSizeF> {{0, 50}, {100, 100}, {200, 100}, {100, 50}}
        << QList<QRect> {{10, 0, 116, 50}, {136, 0, 116, 116}, {262, 0, 116, 58}, {10, 60, 116, 58}} << 118;
}

void TestCollectionViews::waterfallGeometry()
{
    QFETCH(int, direction);
    QFETCH(std::optional<int>, columns);
    QFETCH(QList<QSizeF>, sizes);
    QFETCH(QList<QRect>, frames);
    QFETCH(int, contentHeight);

    Items items;
    items.sizes = sizes;
    items.columns = columns;
    auto *layout = new WaterfallLayout;
    layout->setColumnCount(2);
    layout->setMinimumColumnSpacing(10);
    layout->setMinimumInteritemSpacing(10);
    layout->setSectionInset(QMargins(10, 0, 10, 0));
    layout->setItemRenderDirection(static_cast<WaterfallLayout::ItemRenderDirection>(direction));
    layout->setDelegate(&items);
    CollectionView view(layout);
    view.registerCell<CountingCell>(QStringLiteral("Cell"));
    view.setDataSource(&items);
    view.resize(390, 300);
    view.reloadData();

    for (int i = 0; i < frames.size(); ++i)
        QCOMPARE(frameOf(view, i), frames.at(i));
    QCOMPARE(view.contentSize(), QSize(390, contentHeight));
    QCOMPARE(layout->columnWidth(), columns ? 116.0 : 180.0);
}

void TestCollectionViews::flowLayoutStripOfSquareTiles()
{
    Items items;
    const double side = (390 - 50) / 4.0;
    items.sizes = QList<QSizeF>(6, QSizeF(side, side));
    auto *layout = new CollectionViewFlowLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(15);
    layout->setMinimumInteritemSpacing(15);
    layout->setSectionInset(QMargins(15, 0, 15, 0));
    CollectionView strip(layout);
    strip.registerCell<CountingCell>(QStringLiteral("Cell"));
    strip.setDataSource(&items);
    strip.setDelegate(&items);
    strip.resize(390, 85);
    strip.reloadData();

    QCOMPARE(frameOf(strip, 0), QRect(15, 0, 85, 85));
    QCOMPARE(frameOf(strip, 1), QRect(115, 0, 85, 85));
    QCOMPARE(strip.contentSize(), QSize(15 + 6 * 85 + 5 * 15 + 15, 85));
    QVERIFY(strip.canScrollHorizontally());
    QVERIFY(!strip.canScrollVertically());
}

void TestCollectionViews::onlyCellsInSightExistAndAreReused()
{
    Items items;
    items.sizes = QList<QSizeF>(100, QSizeF(100, 100));
    const auto grid = squareGrid(items);
    CollectionView &view = *grid;
    CountingCell::made = 0;
    view.reloadData();

    QCOMPARE(view.indexPathsForVisibleItems().size(), 9);
    QCOMPARE(CountingCell::made, 9);
    QVERIFY(view.cellForItem(IndexPath::forItem(8)));
    QVERIFY(!view.cellForItem(IndexPath::forItem(9)));
    QCOMPARE(view.contentSize(), QSize(300, 3400));

    auto *first = static_cast<CountingCell *>(view.cellForItem(IndexPath::forItem(0)));
    view.setContentOffset(QPointF(0, 1500));
    QCOMPARE(view.indexPathsForVisibleItems().first(), IndexPath::forItem(45));
    QCOMPARE(view.indexPathsForVisibleItems().size(), 9);
    QCOMPARE(CountingCell::made, 9);
    QVERIFY2(
        first->reused > 0 && first->indexPath().item >= 45, "the first cell now shows an item further down");
}

void TestCollectionViews::tappingACellSelectsItsItem()
{
    Items items;
    items.sizes = QList<QSizeF>(4, QSizeF(100, 100));
    CollectionView view(new CollectionViewFlowLayout);
    view.registerCell<CountingCell>(QStringLiteral("Cell"));
    view.setDataSource(&items);
    view.setDelegate(&items);
    view.resize(400, 300);
    view.show();
    view.reloadData();

    QTest::mouseClick(view.cellForItem(IndexPath::forItem(2)), Qt::LeftButton);
    QCOMPARE(items.selected, QList<IndexPath> {IndexPath::forItem(2)});
    QVERIFY(view.cellForItem(IndexPath::forItem(2))->isSelected());
}

void TestCollectionViews::theKeyboardMovesThroughTheGridAndChooses_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("item");
    QTest::newRow("down") << QList<int> {Qt::Key_Down} << 3;
    QTest::newRow("right, down") << QList<int> {Qt::Key_Right, Qt::Key_Down} << 4;
    QTest::newRow("down, up") << QList<int> {Qt::Key_Down, Qt::Key_Up} << 0;
    QTest::newRow("left or up at the first stays") << QList<int> {Qt::Key_Left, Qt::Key_Up} << 0;
    QTest::newRow("right across the row end") << QList<int>(4, Qt::Key_Right) << 4;
    QTest::newRow("down out of sight") << QList<int>(5, Qt::Key_Down) << 15;
}

void TestCollectionViews::theKeyboardMovesThroughTheGridAndChooses()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, item);
    Items items;
    items.sizes = QList<QSizeF>(30, QSizeF(100, 100));
    const auto grid = squareGrid(items);
    CollectionView &view = *grid;
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.reloadData();

    // One cell is a stop for the Tab key: the first.
    QList<CollectionViewCell *> stops;
    for (CollectionViewCell *cell : view.visibleCells()) {
        if (cell->focusPolicy() & Qt::TabFocus)
            stops << cell;
    }
    QCOMPARE(stops, QList<CollectionViewCell *> {view.cellForItem(IndexPath::forItem(0))});
    stops.first()->setFocus(Qt::TabFocusReason);

    for (int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    CollectionViewCell *focused = view.cellForItem(IndexPath::forItem(item));
    QVERIFY(focused);
    QVERIFY(focused->hasFocus());
    QVERIFY(view.rect().contains(QRect(focused->mapTo(&view, QPoint()), focused->size())));
    QVERIFY(items.selected.isEmpty());

    QTest::keyClick(focused, Qt::Key_Space);
    QCOMPARE(items.selected, QList<IndexPath> {IndexPath::forItem(item)});
}

void TestCollectionViews::scrollToItemCentresIt()
{
    Items items;
    items.sizes = QList<QSizeF>(10, QSizeF(80, 80));
    auto *layout = new CollectionViewFlowLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(20);
    CollectionView strip(layout);
    strip.registerCell<CountingCell>(QStringLiteral("Cell"));
    strip.setDataSource(&items);
    strip.setDelegate(&items);
    strip.resize(300, 80);
    strip.reloadData();

    strip.scrollToItem(IndexPath::forItem(5), CollectionView::ScrollPosition::CenteredHorizontally, false);
    QCOMPARE(strip.contentOffset(), QPointF(500 + 40 - 150, 0));
    strip.scrollToItem(IndexPath::forItem(9), CollectionView::ScrollPosition::CenteredHorizontally, false);
    QCOMPARE(strip.contentOffset(), strip.maximumContentOffset());
    QVERIFY(strip.cellForItem(IndexPath::forItem(9)));
}

void TestCollectionViews::pagingComesToRestOnWholePages_data()
{
    QTest::addColumn<double>("dragged");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("rest");

    QTest::newRow("a short slow drag springs back") << 100.0 << -50.0 << 0.0;
    QTest::newRow("past half way turns the page") << 200.0 << -50.0 << 300.0;
    QTest::newRow("a short flick turns the page") << 60.0 << -900.0 << 300.0;
    QTest::newRow("no page beyond the last") << 800.0 << -900.0 << 600.0;
}

void TestCollectionViews::pagingComesToRestOnWholePages()
{
    QFETCH(double, dragged);
    QFETCH(double, speed);
    QFETCH(double, rest);

    Items items;
    items.sizes = QList<QSizeF>(3, QSizeF(300, 400));
    auto *layout = new CollectionViewFlowLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(0);
    CollectionView pager(layout);
    pager.setPagingEnabled(true);
    pager.registerCell<CountingCell>(QStringLiteral("Cell"));
    pager.setDataSource(&items);
    pager.setDelegate(&items);
    pager.resize(300, 400);
    pager.reloadData();

    pager.beginDrag();
    pager.dragBy(QPointF(-dragged, 0));
    pager.endDrag(QPointF(speed, 0));
    QCOMPARE(pager.contentOffset(), QPointF(rest, 0));
    QCOMPARE(items.rests, 1);
}

void TestCollectionViews::aDragScrollsWithoutTappingTheCellUnderIt()
{
    Items items;
    items.sizes = QList<QSizeF>(3, QSizeF(300, 400));
    auto *layout = new CollectionViewFlowLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(0);
    CollectionView pager(layout);
    pager.setPagingEnabled(true);
    pager.registerCell<CountingCell>(QStringLiteral("Cell"));
    pager.setDataSource(&items);
    pager.setDelegate(&items);
    pager.resize(300, 400);
    pager.show();
    pager.reloadData();

    // Positions in the pager's own coordinates: the cell under the pointer moves with the content.
    QVERIFY(pager.childAt(250, 200));
    QTest::mousePress(&pager, Qt::LeftButton, {}, QPoint(250, 200));
    for (int x = 240; x >= 40; x -= 20)
        QTest::mouseMove(&pager, QPoint(x, 200));
    QTest::mouseRelease(&pager, Qt::LeftButton, {}, QPoint(40, 200));
    QVERIFY2(items.selected.isEmpty(), "a drag is not a tap");
    QCOMPARE(pager.contentOffset(), QPointF(300, 0));
    QCOMPARE(items.rests, 1);
}

void TestCollectionViews::controlsWithDragsOfTheirOwnKeepThem()
{
    ScrollView page;
    page.resize(300, 400);
    page.setContentSize(QSize(300, 1200));
    auto *slider = new QSlider(Qt::Vertical, page.contentView());
    slider->setRange(0, 100);
    slider->setGeometry(20, 20, 30, 300);
    auto *label = new QLabel(QStringLiteral("Steps"), page.contentView());
    label->setGeometry(100, 20, 150, 300);
    page.show();

    QTest::mousePress(&page, Qt::LeftButton, {}, QPoint(35, 30));
    for (int y = 50; y <= 250; y += 20)
        QTest::mouseMove(&page, QPoint(35, y));
    QTest::mouseRelease(&page, Qt::LeftButton, {}, QPoint(35, 250));
    QCOMPARE(page.contentOffset(), QPointF(0, 0));

    // The same drag beside it, on a plain label, scrolls the page.
    QTest::mousePress(&page, Qt::LeftButton, {}, QPoint(150, 250));
    for (int y = 230; y >= 50; y -= 20)
        QTest::mouseMove(&page, QPoint(150, y));
    QTest::mouseRelease(&page, Qt::LeftButton, {}, QPoint(150, 50));
    QVERIFY(page.contentOffset().y() > 0);
}

void TestCollectionViews::tableRowsTakeTheHeightTheirTextNeeds()
{
    Prompts prompts;
    prompts.prompts = {QStringLiteral("A cat"),
        QStringLiteral(
            "A very long prompt about a lighthouse on a cliff at dusk, painted in thick oil strokes, with "
            "seagulls and a stormy sea that goes on and on for several lines"),
        QStringLiteral("Neon city")};
    TableView table;
    table.registerCell<TextCell>(QStringLiteral("PromptHistoryTableCell"));
    table.setRowHeight(TableView::automaticDimension);
    table.setEstimatedRowHeight(50);
    table.setDataSource(&prompts);
    table.setDelegate(&prompts);
    table.resize(300, 600);
    table.show();
    table.reloadData();

    const int shortRow = table.layoutAttributesForItem(IndexPath::forRow(0))->frame.height();
    const int longRow = table.layoutAttributesForItem(IndexPath::forRow(1))->frame.height();
    QVERIFY2(longRow > 2 * shortRow, qPrintable(QStringLiteral("%1 vs %2").arg(longRow).arg(shortRow)));
    QCOMPARE(table.layoutAttributesForItem(IndexPath::forRow(2))->frame.top(), shortRow + longRow);
    QCOMPARE(table.cellForRow(IndexPath::forRow(1))->width(), 300);
    QVERIFY(table.cellForRow(IndexPath::forRow(0))->isSeparatorVisible());
    QVERIFY2(!table.cellForRow(IndexPath::forRow(2))->isSeparatorVisible(), "no line under the last row");

    QTest::mouseClick(table.cellForRow(IndexPath::forRow(1)), Qt::LeftButton);
    QCOMPARE(prompts.chosen, QList<IndexPath> {IndexPath::forRow(1)});
}

void TestCollectionViews::aLongTableBuildsOnlyTheRowsInSight()
{
    Prompts prompts;
    for (int row = 0; row < 5000; ++row)
        prompts.prompts.append(QStringLiteral("Prompt %1").arg(row));
    prompts.prompts[4000] = QStringLiteral(
        "A very long prompt about a lighthouse on a cliff at dusk, painted in thick oil strokes, with "
        "seagulls and a stormy sea that goes on and on for several lines");
    TableView table;
    int built = 0;
    table.registerCell(QStringLiteral("PromptHistoryTableCell"), [&built] {
        ++built;
        return static_cast<CollectionViewCell *>(new TextCell);
    });
    table.setRowHeight(TableView::automaticDimension);
    table.setEstimatedRowHeight(50);
    table.setDataSource(&prompts);
    table.setDelegate(&prompts);
    table.resize(300, 600);
    table.show();
    table.reloadData();

    const auto frame
        = [&table](int row) { return table.layoutAttributesForItem(IndexPath::forRow(row))->frame; };
    QVERIFY2(built < 40, qPrintable(QStringLiteral("%1 cells for a table 600 points high").arg(built)));
    QCOMPARE(frame(4000).height(), 50); // not seen yet: the estimate

    table.scrollToRow(IndexPath::forRow(4000), CollectionView::ScrollPosition::Top, false);
    QVERIFY(table.cellForRow(IndexPath::forRow(4000)));
    QVERIFY2(frame(4000).height() > 2 * frame(4001).height(),
        qPrintable(QStringLiteral("%1 vs %2").arg(frame(4000).height()).arg(frame(4001).height())));
    QCOMPARE(frame(4001).top(), frame(4000).top() + frame(4000).height());
    QCOMPARE(table.cellForRow(IndexPath::forRow(4000))->geometry(), frame(4000));
    QVERIFY2(built < 80, qPrintable(QStringLiteral("%1 cells after one jump").arg(built)));
}

void TestCollectionViews::emptyTableShowsItsBackgroundView()
{
    Prompts prompts;
    TableView table;
    table.registerCell<TextCell>(QStringLiteral("PromptHistoryTableCell"));
    table.setDataSource(&prompts);
    table.resize(300, 400);
    auto *empty = new QLabel(QStringLiteral("No history yet"));
    table.setBackgroundView(empty);
    table.setSeparatorStyle(TableView::SeparatorStyle::None);
    table.reloadData();

    QCOMPARE(table.backgroundView(), empty);
    QCOMPARE(empty->geometry(), QRect(0, 0, 300, 400));
    QCOMPARE(table.visibleCells().size(), 0);
    QCOMPARE(table.contentSize().height(), 0);

    QPointer<QWidget> gone = empty;
    table.setBackgroundView(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gone);
}

QTEST_MAIN(TestCollectionViews)
#include "tst_CollectionViews.moc"
