/*
 * Keeps one tile widget per idea, places the tiles as a waterfall and moves a single Tab stop
 * among them. reloadData matches the tiles to the count, has them configured and runs layoutTiles,
 * whose stored frames then serve the arrow keys and the accessibility rectangles. The configurator
 * runs only in reloadData and the height callback only during layout, so both should be set before
 * the first reload. A tap on a tile and an activation by assistive technology both end in
 * didSelectItem.
 */
#include "screens/create/IdeasGridView.h"

#include "platform/ui/AccessibleCollectionEvents.h"
#include "platform/ui/AccessibleMarks.h"
#include "platform/ui/AccessibleText.h"
#include "platform/ui/AdaptiveColumns.h"
#include "shell/widgets/SuggestedStyleCollectionCell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

IdeasGridView::IdeasGridView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("preDefinedIdeasCollectionView"));
    // Marked before anything is said about it: the first question fixes its interface.
    AccessibleMarks::markCollection(this);
    setAccessibleName(tr("Ideas"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int IdeasGridView::columnCount() const
{
    return AdaptiveColumns::count(width(), compactColumns, spacing, 2 * sideInset);
}

double IdeasGridView::columnWidth() const
{
    return AdaptiveColumns::tileWidth(width(), columnCount(), spacing, 2 * sideInset);
}

// A negative count is treated as zero. Existing tiles are reused and surplus ones are deleted from
// the end, so the index each remaining tile captured still equals its position.
void IdeasGridView::reloadData(int count)
{
    m_count = std::max(0, count);
    while (m_cells.size() > m_count)
        delete m_cells.takeLast();
    while (m_cells.size() < m_count) {
        auto *cell = new SuggestedStyleCollectionCell;
        // The tile is marked while it has no parent, so it already carries the mark when it
        // becomes a child of the grid.
        AccessibleMarks::markItem(cell, this);
        cell->setParent(this);
        const int index = int(m_cells.size());
        connect(
            cell, &SuggestedStyleCollectionCell::tapped, this, [this, index] { emit didSelectItem(index); });
        m_cells.append(cell);
        // Qt leaves a child hidden when it is added to a parent that is already visible, so it is
        // shown explicitly.
        cell->show();
    }
    if (m_configure) {
        for (int index = 0; index < m_count; ++index)
            m_configure(m_cells.at(index), index);
    }
    // The reset is announced last, once frames and the Tab stop match the new count.
    layoutTiles();
    applyKeyboardItem();
    AccessibleCollectionEvents::itemsReset(this);
}

void IdeasGridView::applyKeyboardItem()
{
    // With no tiles the upper bound is 0 rather than -1, because std::clamp needs its bounds in
    // order. Going from 10 tiles to 4 with item 7 current makes item 3 current.
    m_keyboardItem = std::clamp(m_keyboardItem, 0, std::max(0, m_count - 1));
    for (int index = 0; index < m_cells.size(); ++index)
        m_cells.at(index)->setFocusPolicy(index == m_keyboardItem ? Qt::TabFocus : Qt::NoFocus);
}

// Compares tile centres, with one pixel of tolerance against rounding. Returns -1 when no tile
// lies that way; on equal distances the lower index stays.
int IdeasGridView::neighbourOf(int from, int key) const
{
    const QPointF start = m_frames.value(from).center();
    int best = -1;
    double bestDistance = 0.0;
    for (int index = 0; index < m_frames.size(); ++index) {
        const QPointF offset = m_frames.at(index).center() - start;
        const bool along = (key == Qt::Key_Right && offset.x() > 1.0)
            || (key == Qt::Key_Left && offset.x() < -1.0)
            || (key == Qt::Key_Down && offset.y() > 1.0 && std::abs(offset.x()) < 1.0)
            || (key == Qt::Key_Up && offset.y() < -1.0 && std::abs(offset.x()) < 1.0);
        if (!along)
            continue;
        // Sideways, the tile of the nearest height wins; up and down, the nearest in the column.
        const double distance = key == Qt::Key_Left || key == Qt::Key_Right
            ? std::abs(offset.y()) + std::abs(offset.x()) / 100.0
            : std::abs(offset.y());
        if (best < 0 || distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

void IdeasGridView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool arrow
        = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Gives -1 when focus is on nothing or on another kind of widget, since the cast then yields
    // null and no tile is null.
    const int from
        = int(m_cells.indexOf(qobject_cast<SuggestedStyleCollectionCell *>(QApplication::focusWidget())));
    // The keypad flag is masked out because some platforms set it on arrow keys; other modifiers
    // leave the key to the base class.
    if (!arrow || from < 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const int to = neighbourOf(from, key);
    if (to < 0)
        return;
    // The Tab stop moves with the focus, so tabbing away and back returns to this tile.
    m_keyboardItem = to;
    applyKeyboardItem();
    m_cells.at(to)->setFocus(Qt::TabFocusReason);
}

SuggestedStyleCollectionCell *IdeasGridView::cellForItem(int index) const
{
    return index >= 0 && index < m_cells.size() ? m_cells.at(index) : nullptr;
}

void IdeasGridView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Tile sizes depend on width alone. Skipping height-only changes also keeps an owner that sets
    // the height on didLayout from starting another pass.
    if (event->oldSize().width() != event->size().width())
        layoutTiles();
}

// With two columns 180 wide and heights 200, 100 and 150, tiles 0 and 1 start at the top, and tile
// 2 goes under tile 1 at x 200, top 110. The columns then end at 200 and 260, so the content
// height is 260. At least one column is required, as the shortest and tallest are dereferenced.
void IdeasGridView::layoutTiles()
{
    const int columns = columnCount();
    const double column = columnWidth();
    QList<double> columnHeights(columns, 0.0);
    QList<int> columnCounts(columns, 0);
    m_frames.clear();
    for (int index = 0; index < m_count; ++index) {
        // Each tile goes to the shortest column, the leftmost on a tie, as waterfalls do.
        const auto shortest = std::min_element(columnHeights.begin(), columnHeights.end());
        const int columnIndex = int(shortest - columnHeights.begin());
        // The count, not the height, tells whether a gap is due, so a tile of zero height is still
        // followed by spacing.
        const double top = columnCounts[columnIndex] > 0 ? *shortest + spacing : 0.0;
        ++columnCounts[columnIndex];
        // Without a height callback the tile is square; a negative height becomes zero.
        const double height = m_heightForItem ? std::max(0.0, m_heightForItem(index, column)) : column;
        const QRectF frame(sideInset + columnIndex * (column + spacing), top, column, height);
        m_frames.append(frame);
        *shortest = frame.bottom();
        m_cells.at(index)->setGeometry(frame.toRect());
    }
    m_contentHeight = *std::max_element(columnHeights.begin(), columnHeights.end());
    emit didLayout();
}

QWidget *IdeasGridView::accessibleItemWidget(int index) const
{
    return cellForItem(index);
}

int IdeasGridView::accessibleIndexOfItemWidget(const QWidget *widget) const
{
    for (int index = 0; index < m_count && index < m_cells.size(); ++index) {
        if (m_cells.at(index) == widget)
            return index;
    }
    return -1;
}

QString IdeasGridView::accessibleItemName(int index) const
{
    if (index < 0 || index >= m_count)
        return {};
    return m_itemName ? m_itemName(index) : AccessibleText::of(cellForItem(index));
}

// Moves the Tab stop to the item as well as reporting it, but leaves keyboard focus where it is.
void IdeasGridView::activateAccessibleItem(int index)
{
    if (index < 0 || index >= m_count)
        return;
    m_keyboardItem = index;
    applyKeyboardItem();
    emit didSelectItem(index);
}
