/*
 * Shows a data source's items as cells placed by a layout, keeping in place only those the visible
 * rectangle needs. A full pass counts the items, prepares the layout, sets the content size and
 * then matches the views in place to those the layout wants; scrolling runs only that last step.
 * Views that leave sight wait in pools, from which the dequeue methods serve the data source.
 * Selection, keyboard item and cached names are kept by index path, so they outlast the recycling
 * of a cell. Taps, arrow keys and accessible indexes are all translated to index paths first.
 */
#include "platform/ui/CollectionView.h"

#include "platform/ui/AccessibleCollectionEvents.h"
#include "platform/ui/AccessibleMarks.h"
#include "platform/ui/AccessibleText.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ItemKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QtGlobal>
#include <numeric>
#include <utility>

CollectionView::CollectionView(CollectionViewLayout *layout, QWidget *parent)
    : ScrollView(parent)
{
    setObjectName(QStringLiteral("collectionView"));
    AccessibleMarks::markCollection(this);
    if (layout)
        setCollectionViewLayout(layout);
}

CollectionView::~CollectionView() = default;

void CollectionView::setCollectionViewLayout(CollectionViewLayout *layout)
{
    if (layout == m_layout)
        return;
    // A layout without a parent is adopted by the collection; one that has a parent stays with it.
    if (layout && !layout->parent())
        layout->setParent(this);
    m_layout = layout;
    if (layout)
        layout->setCollectionView(this);
    layoutSubviewsNow();
}

void CollectionView::setDelegate(CollectionViewDelegate *delegate)
{
    // The same object receives the collection's callbacks and the scrolling ones.
    m_delegate.reset(delegate);
    setScrollDelegate(delegate);
}

void CollectionView::registerCell(const QString &identifier, CellFactory factory)
{
    m_cellFactories.insert(identifier, std::move(factory));
}

void CollectionView::registerSupplementaryView(
    const QString &kind, const QString &identifier, SupplementaryFactory factory)
{
    // Kind and identifier together form the key, so one identifier can serve several kinds.
    // Dequeuing and recycling must build the key the same way.
    m_supplementaryFactories.insert(kind + QLatin1Char('/') + identifier, std::move(factory));
}

// Hands out the cell most recently put in the pool for this identifier, or makes one with the
// registered factory when the pool is empty. An identifier without a factory ends the program, but
// only once a new cell is needed.
CollectionViewCell *CollectionView::dequeueReusableCell(const QString &identifier, const IndexPath &indexPath)
{
    CollectionViewCell *cell = nullptr;
    auto &pool = m_cellPool[identifier];
    if (!pool.isEmpty()) {
        cell = pool.takeLast();
        cell->prepareForReuse();
        cell->setSelected(false);
    } else {
        const auto factory = m_cellFactories.constFind(identifier);
        if (factory == m_cellFactories.cend() || !*factory)
            qFatal("No cell is registered for the identifier \"%s\": register it with registerCell before "
                   "dequeuing",
                qPrintable(identifier));
        cell = (*factory)();
        AccessibleMarks::markItem(cell, this);
        cell->setParent(contentView());
        cell->hide(); // shown when placed; a cell made before the collection is shown stays hidden
        cell->setReuseIdentifier(identifier);
        // Connected once, when the cell is made. The handler looks up the cell's index path at the
        // time of the tap, so the connection stays right when the cell is reused for another item.
        connect(cell, &CollectionViewCell::tapped, this, [this, cell] { handleTap(cell); });
    }
    cell->setIndexPath(indexPath);
    // The selection lives in m_selected, so a cell coming back from the pool takes on the state of
    // its new item.
    cell->setSelected(m_selected.contains(indexPath));
    return cell;
}

CollectionReusableView *CollectionView::dequeueReusableSupplementaryView(
    const QString &kind, const QString &identifier, const IndexPath &indexPath)
{
    // Must match the key used by registerSupplementaryView and recycle.
    const QString key = kind + QLatin1Char('/') + identifier;
    CollectionReusableView *view = nullptr;
    auto &pool = m_supplementaryPool[key];
    if (!pool.isEmpty()) {
        view = pool.takeLast();
        view->prepareForReuse();
    } else {
        const auto factory = m_supplementaryFactories.constFind(key);
        if (factory == m_supplementaryFactories.cend() || !*factory)
            qFatal("No %s view is registered for the identifier \"%s\"", qPrintable(kind),
                qPrintable(identifier));
        view = (*factory)();
        view->setParent(contentView());
        view->hide();
        view->setReuseIdentifier(identifier);
    }
    view->setIndexPath(indexPath);
    return view;
}

void CollectionView::countItems()
{
    // Empties the counts while keeping the old ones for the comparison below. Without a data
    // source they stay empty.
    const QList<int> before = std::exchange(m_itemCounts, {});
    CollectionViewDataSource *source = dataSource();
    if (source) {
        const int sections = std::max(0, source->numberOfSections(this));
        for (int section = 0; section < sections; ++section)
            m_itemCounts.append(std::max(0, source->numberOfItemsInSection(this, section)));
    }
    // Every full layout pass comes through here, so assistive technology is told only of a real
    // change, such as counts going from 3, 2 to 3, 3. The cached names go too, since an index path
    // may now mean another item.
    if (m_itemCounts != before) {
        m_accessibleNames.clear();
        AccessibleCollectionEvents::itemsReset(this);
    }
}

void CollectionView::recycle(CollectionViewCell *cell)
{
    cell->hide();
    // A cell recycled while pressed would otherwise appear highlighted at its next item.
    cell->setHighlighted(false);
    m_cellPool[cell->reuseIdentifier()].append(cell);
}

void CollectionView::recycle(CollectionReusableView *view, const QString &kind)
{
    view->hide();
    if (view->reuseIdentifier().isEmpty()) {
        // Made by the data source without a pool: the collection owned it for its time in sight.
        view->deleteLater();
        return;
    }
    m_supplementaryPool[kind + QLatin1Char('/') + view->reuseIdentifier()].append(view);
}

void CollectionView::returnToPool(CollectionViewCell *cell)
{
    // Meant for a cell obtained only to be read. One that is in place must not enter the pool, or
    // it could be handed out for a second item while still showing the first.
    if (cell && !m_visibleCells.values().contains(cell))
        recycle(cell);
}

void CollectionView::recycleAll()
{
    // Recycling only hides and pools the cells, so the map can be walked safely and is emptied
    // afterwards.
    for (CollectionViewCell *cell : std::as_const(m_visibleCells))
        recycle(cell);
    m_visibleCells.clear();
    for (auto it = m_visibleSupplementary.cbegin(); it != m_visibleSupplementary.cend(); ++it)
        recycle(it.value(), it.key().first);
    m_visibleSupplementary.clear();
}

void CollectionView::reloadData()
{
    // Cleared here as well as in countItems, because a reload can change the content of items
    // while their number stays the same.
    m_accessibleNames.clear();
    willReloadData();
    // With no cell left in place, the layout pass below asks the data source for each visible one
    // again.
    recycleAll();
    countItems();
    // Keeps the selection for paths that still exist. If a section shrinks from 5 items to 4, a
    // selected item 4 is dropped and item 3 stays.
    m_selected.removeIf([this](const IndexPath &path) {
        return path.section >= numberOfSections() || path.item >= numberOfItemsInSection(path.section);
    });
    layoutSubviewsNow();
}

void CollectionView::reloadItems(const QList<IndexPath> &indexPaths)
{
    for (const IndexPath &path : indexPaths) {
        m_accessibleNames.remove(path);
        // Taken out of the map, the path counts as missing, so the update below fetches a fresh
        // cell for it. The number of items is not read again here; a change in it needs
        // reloadData.
        if (CollectionViewCell *cell = m_visibleCells.take(path))
            recycle(cell);
    }
    updateVisibleViews();
}

void CollectionView::layoutSubviewsNow()
{
    // The order matters: the counts must be current before the layout prepares, and the content
    // size must be known before views are placed at the scroll offset.
    countItems();
    if (m_layout) {
        m_layout->prepare();
        setContentSize(m_layout->collectionViewContentSize());
    } else {
        // Without a layout the content is just as large as the view, which leaves nothing to
        // scroll.
        setContentSize(size());
    }
    updateVisibleViews();
}

void CollectionView::updateVisibleViews()
{
    // Data source and delegate are called while the maps below are being changed. If one of them
    // scrolls or resizes the view, the nested update returns here instead of disturbing the loops.
    if (m_updating)
        return;
    m_updating = true;
    // The visible part in content coordinates: an offset of (0, 300) and a size of 400 by 600
    // cover the rows 300 to 899.
    const QRect visible(contentOffset().toPoint(), size());
    QList<CollectionViewLayoutAttributes> wanted;
    if (m_layout && dataSource())
        wanted = m_layout->layoutAttributesForElements(visible);

    QSet<IndexPath> wantedCells;
    QSet<SupplementaryKey> wantedSupplementary;
    for (const auto &attributes : wanted) {
        if (attributes.isCell())
            wantedCells.insert(attributes.indexPath);
        else
            wantedSupplementary.insert({attributes.supplementaryKind, attributes.indexPath});
    }
    // Out of sight first, so that their cells can be handed out again below.
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        if (!wantedCells.contains(it.key())) {
            recycle(it.value());
            it = m_visibleCells.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_visibleSupplementary.begin(); it != m_visibleSupplementary.end();) {
        if (!wantedSupplementary.contains(it.key())) {
            recycle(it.value(), it.key().first);
            it = m_visibleSupplementary.erase(it);
        } else {
            ++it;
        }
    }

    for (const auto &attributes : wanted) {
        if (attributes.isCell()) {
            CollectionViewCell *cell = m_visibleCells.value(attributes.indexPath);
            if (!cell) {
                // Without a cell from the data source the item is left out, and the next update
                // asks again.
                cell = dataSource()->cellForItemAt(this, attributes.indexPath);
                if (!cell)
                    continue;
                // A cell from dequeueReusableCell is already a child of the content view; one the
                // data source made itself is adopted here.
                if (cell->parentWidget() != contentView())
                    cell->setParent(contentView());
                cell->setIndexPath(attributes.indexPath);
                // Entered in the map before the delegate is told, so the delegate can already find
                // the cell by its path. The cell is shown last, once the delegate has had its
                // chance to change it.
                m_visibleCells.insert(attributes.indexPath, cell);
                cell->setGeometry(attributes.frame);
                if (auto *delegate = this->delegate())
                    delegate->willDisplayCell(this, cell, attributes.indexPath);
                cell->show();
            } else {
                // A cell that stays in sight is only moved; its content is not asked for again.
                cell->setGeometry(attributes.frame);
            }
            continue;
        }
        const SupplementaryKey key {attributes.supplementaryKind, attributes.indexPath};
        CollectionReusableView *view = m_visibleSupplementary.value(key);
        if (!view) {
            view = dataSource()->viewForSupplementaryElement(
                this, attributes.supplementaryKind, attributes.indexPath);
            if (!view)
                continue;
            if (view->parentWidget() != contentView())
                view->setParent(contentView());
            m_visibleSupplementary.insert(key, view);
            view->show();
        }
        view->setGeometry(attributes.frame);
        // Cells may have been added or shown since, so headers and the like are lifted above them
        // on each update.
        view->raise();
    }
    m_updating = false;
    // Newly placed cells need their focus policy, and this runs after the guard is released.
    applyKeyboardItem();
    didPlaceVisibleViews();
}

QList<CollectionViewCell *> CollectionView::visibleCells() const
{
    QList<CollectionViewCell *> cells;
    for (const IndexPath &path : indexPathsForVisibleItems())
        cells.append(m_visibleCells.value(path));
    return cells;
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    QList<IndexPath> paths = m_visibleCells.keys();
    // Sorted so that callers get the paths, and visibleCells the cells, in index path order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

CollectionReusableView *CollectionView::supplementaryView(
    const QString &kind, const IndexPath &indexPath) const
{
    return m_visibleSupplementary.value({kind, indexPath});
}

std::optional<IndexPath> CollectionView::indexPathForItem(const QPoint &pointInContent) const
{
    if (!m_layout)
        return std::nullopt;
    // Asks the layout for a single pixel, then checks the frame itself, since a layout may also
    // return elements that are merely near. Supplementary views are passed over, so a point on a
    // header alone gives no item.
    for (const auto &attributes : m_layout->layoutAttributesForElements(QRect(pointInContent, QSize(1, 1)))) {
        if (attributes.isCell() && attributes.frame.contains(pointInContent))
            return attributes.indexPath;
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell *cell) const
{
    // Only cells in place are found. A cell waiting in the pool has no result, even though it
    // still carries its last index path.
    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItem(
    const IndexPath &indexPath) const
{
    return m_layout ? m_layout->layoutAttributesForItem(indexPath) : std::nullopt;
}

void CollectionView::scrollToItem(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    const auto attributes = layoutAttributesForItem(indexPath);
    if (!attributes)
        return;
    const QRect frame = attributes->frame;
    QPointF target = contentOffset();
    switch (position) {
    case ScrollPosition::Top:
        target.setY(frame.top());
        break;
    case ScrollPosition::CenteredVertically:
        // QRect's centre rounds down for an even height, hence the 1. An item at 1000 with height
        // 50 has its centre at 1024, so in a view 600 high the target is 1025 - 300 = 725.
        target.setY(frame.center().y() + 1 - height() / 2.0);
        break;
    case ScrollPosition::Bottom:
        // QRect::bottom is the last row inside the frame, so the edge is one further: an item at
        // 1000 with height 50 gives 1049 + 1 - 600 = 450 in a view 600 high.
        target.setY(frame.bottom() + 1 - height());
        break;
    case ScrollPosition::Left:
        target.setX(frame.left());
        break;
    case ScrollPosition::CenteredHorizontally:
        target.setX(frame.left() + frame.width() / 2.0 - width() / 2.0);
        break;
    case ScrollPosition::Right:
        target.setX(frame.right() + 1 - width());
        break;
    case ScrollPosition::None:
        // Just enough to bring the item into sight.
        if (frame.left() < target.x())
            target.setX(frame.left());
        else if (frame.right() + 1 > target.x() + width())
            target.setX(frame.right() + 1 - width());
        // With an offset of 0 and a height of 600, an item in rows 580 to 629 moves the offset to
        // 630 - 600 = 30. An item already in full view leaves it unchanged.
        if (frame.top() < target.y())
            target.setY(frame.top());
        else if (frame.bottom() + 1 > target.y() + height())
            target.setY(frame.bottom() + 1 - height());
        break;
    }
    const QPointF maximum = maximumContentOffset();
    // Items near an end cannot reach every position. Centring the first item, for example, gives a
    // negative offset, which becomes 0.
    target = QPointF(std::clamp(target.x(), 0.0, maximum.x()), std::clamp(target.y(), 0.0, maximum.y()));
    setContentOffset(target, animated);
}

// Makes this the only selected item and announces it to assistive technology. The delegate is not
// told; that happens in tapItem, so a selection made by code does not look like one made by the
// user.
void CollectionView::selectItem(const IndexPath &indexPath)
{
    for (const IndexPath &path : std::as_const(m_selected)) {
        if (CollectionViewCell *cell = cellForItem(path))
            cell->setSelected(false);
    }
    m_selected = {indexPath};
    // An item out of sight has no cell to mark; it gets its state when a cell is dequeued for it.
    if (CollectionViewCell *cell = cellForItem(indexPath))
        cell->setSelected(true);
    AccessibleCollectionEvents::itemSelected(this, itemOfIndexPath(indexPath));
}

void CollectionView::deselectItem(const IndexPath &indexPath)
{
    m_selected.removeAll(indexPath);
    if (CollectionViewCell *cell = cellForItem(indexPath))
        cell->setSelected(false);
}

void CollectionView::setBackgroundView(QWidget *view)
{
    if (view == m_backgroundView)
        return;
    // The collection owns its background view, so a replaced one is deleted, though not before
    // control returns to the event loop.
    if (m_backgroundView)
        m_backgroundView->deleteLater();
    m_backgroundView = view;
    if (!view)
        return;
    // A child of the collection itself rather than of the content view, so it stays still while
    // the content scrolls.
    view->setParent(this);
    view->setGeometry(rect());
    view->lower();
    view->show();
}

// The common end of a pointer tap and an accessible activation: selects the item, then tells the
// delegate. Nothing happens when selection is off or the path lies beyond the current counts.
void CollectionView::tapItem(const IndexPath &indexPath)
{
    if (!m_allowsSelection)
        return;
    if (indexPath.section >= numberOfSections()
        || indexPath.item >= numberOfItemsInSection(indexPath.section))
        return;
    selectItem(indexPath);
    if (auto *delegate = this->delegate())
        delegate->didSelectItemAt(this, indexPath);
}

void CollectionView::handleTap(CollectionViewCell *cell)
{
    // A cell that has been recycled in the meantime has no path, and its tap is dropped.
    if (const auto path = indexPathForCell(cell)) {
        // Arrow keys and Tab continue from the item last tapped.
        m_keyboardItem = *path;
        applyKeyboardItem();
        tapItem(*path);
    }
}

// Chooses the item that Tab reaches: the one last used if it still exists, else the first selected
// one that exists, else the first item of the first section that has any. An empty collection has
// none.
std::optional<IndexPath> CollectionView::keyboardItem() const
{
    const auto exists = [this](const IndexPath &path) {
        return path.section < numberOfSections() && path.item < numberOfItemsInSection(path.section);
    };
    if (m_keyboardItem && exists(*m_keyboardItem))
        return m_keyboardItem;
    for (const IndexPath &path : m_selected) {
        if (exists(path))
            return path;
    }
    for (int section = 0; section < numberOfSections(); ++section) {
        if (numberOfItemsInSection(section) > 0)
            return IndexPath::forItem(0, section);
    }
    return std::nullopt;
}

void CollectionView::applyKeyboardItem()
{
    const auto reached = keyboardItem();
    // At most one visible cell accepts Tab, so Tab crosses the collection in one stop and the
    // arrow keys move within it.
    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it)
        it.value()->setFocusPolicy(reached && it.key() == *reached ? Qt::TabFocus : Qt::NoFocus);
}

std::optional<IndexPath> CollectionView::neighbourOf(const IndexPath &from, int key) const
{
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // The previous or next item in reading order, across sections.
        IndexPath path = from;
        const int step = key == Qt::Key_Right ? 1 : -1;
        // Steps over empty sections. With 3, 0 and 2 items, Right from the last item of section 0
        // tries item 3, then item 0 of the empty section 1, and settles on item 0 of section 2.
        for (path.item += step; path.section >= 0 && path.section < numberOfSections();) {
            if (path.item >= 0 && path.item < numberOfItemsInSection(path.section))
                return path;
            path.section += step;
            path.item = step > 0 ? 0 : numberOfItemsInSection(path.section) - 1;
        }
        return std::nullopt;
    }
    // Up and Down: the nearest item in the row above or below, then the one most in line.
    const auto here = layoutAttributesForItem(from);
    if (!here)
        return std::nullopt;
    const bool down = key == Qt::Key_Down;
    std::optional<IndexPath> best;
    std::pair<int, int> bestDistance;
    // Goes through the layout's frames of all items rather than the visible cells, so a row that
    // is still out of sight can be reached.
    for (int section = 0; section < numberOfSections(); ++section) {
        for (int item = 0; item < numberOfItemsInSection(section); ++item) {
            const auto there = layoutAttributesForItem(IndexPath::forItem(item, section));
            if (!there)
                continue;
            // The gap between the facing edges, positive only for items wholly beyond this one.
            // For an item in rows 0 to 99, a row starting at 110 gives 11, while a neighbour in
            // the same row gives 0 - 99 = -99 and is skipped.
            const int vertical = down ? there->frame.top() - here->frame.bottom()
                                      : here->frame.top() - there->frame.bottom();
            if (vertical <= 0)
                continue;
            const std::pair<int, int> distance {
                vertical, std::abs(there->frame.center().x() - here->frame.center().x())};
            // Pairs compare by the gap first and the sideways distance second: (11, 40) beats both
            // (11, 120) and (121, 0). On a tie the earlier item stays.
            if (!best || distance < bestDistance) {
                best = IndexPath::forItem(item, section);
                bestDistance = distance;
            }
        }
    }
    return best;
}

void CollectionView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool arrow
        = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    auto *focus = qobject_cast<CollectionViewCell *>(QApplication::focusWidget());
    const auto from = focus ? indexPathForCell(focus) : std::nullopt;
    // Arrow keys may carry the keypad modifier, so that one is tolerated. Other modifiers, other
    // keys, and focus outside this collection's own cells leave the key to the scroll view.
    if (!arrow || !from || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        ScrollView::keyPressEvent(event);
        return;
    }
    // Accepted even when there is no neighbour, so that an arrow key at the edge does not travel
    // on to a parent widget.
    event->accept();
    const auto to = neighbourOf(*from, key);
    if (!to)
        return;
    // Set before the layout pass, which gives the new cell its focus policy.
    m_keyboardItem = *to;
    // Not animated, because the cell must be in place when it is looked up below to receive the
    // focus.
    scrollToItem(*to, ScrollPosition::None, false);
    layoutSubviewsNow();
    if (CollectionViewCell *cell = cellForItem(*to)) {
        cell->setFocus(Qt::TabFocusReason);
        ItemKeys::bringIntoSight(cell);
    }
}

void CollectionView::didScroll()
{
    // Scrolling changes neither the counts nor the layout, so the full pass is not needed.
    updateVisibleViews();
}

void CollectionView::didResize()
{
    if (m_backgroundView)
        m_backgroundView->setGeometry(rect());
    // The layout may depend on the view's size, so a resize runs the full pass.
    layoutSubviewsNow();
}

// Turns a flat accessible index into an index path by taking off each section's count in turn.
// With sections of 3 and 2 items, index 4 becomes 4 - 3 = 1, which is item 1 of section 1.
std::optional<IndexPath> CollectionView::indexPathOfItem(int index) const
{
    if (index < 0)
        return std::nullopt;
    for (int section = 0; section < numberOfSections(); ++section) {
        const int count = numberOfItemsInSection(section);
        if (index < count)
            return IndexPath::forItem(index, section);
        index -= count;
    }
    return std::nullopt;
}

// The reverse of indexPathOfItem: item 1 of section 1, after a section of 3, gives 1 + 3 = 4. A
// path outside the current counts gives -1.
int CollectionView::itemOfIndexPath(const IndexPath &path) const
{
    if (path.section < 0 || path.section >= numberOfSections() || path.item < 0
        || path.item >= numberOfItemsInSection(path.section))
        return -1;
    int index = path.item;
    for (int section = 0; section < path.section; ++section)
        index += numberOfItemsInSection(section);
    return index;
}

int CollectionView::accessibleItemCount() const
{
    // Uses the counts of the last countItems, so the total agrees with the index conversions
    // above.
    return std::accumulate(m_itemCounts.cbegin(), m_itemCounts.cend(), 0);
}

QWidget *CollectionView::accessibleItemWidget(int index) const
{
    const auto path = indexPathOfItem(index);
    // Null for an item out of sight, which has no cell in place.
    return path ? cellForItem(*path) : nullptr;
}

int CollectionView::accessibleIndexOfItemWidget(const QWidget *widget) const
{
    const auto *cell = qobject_cast<const CollectionViewCell *>(widget);
    const auto path = cell ? indexPathForCell(cell) : std::nullopt;
    return path ? itemOfIndexPath(*path) : -1;
}

QString CollectionView::accessibleItemName(int index) const
{
    const auto path = indexPathOfItem(index);
    if (!path)
        return {};
    // A cell in place is read afresh each time; the cache serves only items out of sight.
    if (CollectionViewCell *cell = cellForItem(*path))
        return AccessibleText::of(cell);
    const auto known = m_accessibleNames.constFind(*path);
    if (known != m_accessibleNames.cend())
        return *known;
    // Out of sight: a cell is set up for the item as it would be shown, read and put back.
    auto *self = const_cast<CollectionView *>(this);
    CollectionViewDataSource *source = dataSource();
    CollectionViewCell *cell = source ? source->cellForItemAt(self, *path) : nullptr;
    if (!cell)
        return {};
    const QString name = AccessibleText::of(cell);
    // Put back so that reading the names of a long list reuses pooled cells instead of making one
    // per item.
    self->returnToPool(cell);
    // Kept until the item or the data is reloaded, or the counts change.
    m_accessibleNames.insert(*path, name);
    return name;
}

bool CollectionView::isAccessibleItemSelected(int index) const
{
    const auto path = indexPathOfItem(index);
    if (!path)
        return false;
    if (CollectionViewCell *cell = cellForItem(*path))
        return cell->isSelected();
    return m_selected.contains(*path);
}

QRect CollectionView::accessibleItemRect(int index) const
{
    const auto path = indexPathOfItem(index);
    const auto attributes = path ? layoutAttributesForItem(*path) : std::nullopt;
    if (!attributes)
        return {};
    // The frame is in content coordinates, and the content view's position carries the scrolling:
    // a frame at 900 with the content at -800 lands at 100 in the view.
    return attributes->frame.translated(contentView()->pos());
}

void CollectionView::activateAccessibleItem(int index)
{
    const auto path = indexPathOfItem(index);
    if (!path)
        return;
    // Scrolled and laid out first, so that the item is in sight with a cell in place before it is
    // selected and the delegate hears of it.
    scrollToItem(*path, ScrollPosition::None, false);
    layoutSubviewsNow();
    m_keyboardItem = *path;
    applyKeyboardItem();
    tapItem(*path);
}

bool CollectionView::canDeleteAccessibleItem(int index) const
{
    const auto path = indexPathOfItem(index);
    CollectionViewDelegate *delegate = this->delegate();
    // Without a delegate, or for an index out of range, nothing can be deleted.
    return path && delegate && delegate->canDeleteItemAt(const_cast<CollectionView *>(this), *path);
}

void CollectionView::deleteAccessibleItem(int index)
{
    // This check also guarantees the delegate and the path that the next statement uses without
    // testing them.
    if (!canDeleteAccessibleItem(index))
        return;
    delegate()->deleteItemAt(this, *indexPathOfItem(index));
}
