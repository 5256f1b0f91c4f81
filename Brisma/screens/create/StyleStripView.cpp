/*
 * Shows a row of square tiles that scrolls sideways, with widgets only for the items near the
 * viewport. Scrolling, resizing and reloading end in updateVisibleTiles(), which moves tiles
 * between m_visible, keyed by item index, and the hidden spares in m_spare. A tile has no fixed
 * item, so its index is looked up in m_visible whenever it is needed. Taps and assistive
 * activation meet in choose(), which moves the Tab stop before it emits didSelectItem.
 */
#include "screens/create/StyleStripView.h"

#include "platform/ui/AccessibleCollectionEvents.h"
#include "platform/ui/AccessibleMarks.h"
#include "platform/ui/AccessibleText.h"
#include "platform/ui/AdaptiveColumns.h"
#include "platform/ui/SidewaysWheel.h"
#include "platform/ui/ViewAnimation.h"
#include "shell/widgets/AIStyleCollectionCell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

StyleStripView::StyleStripView(QWidget *parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
{
    setObjectName(QStringLiteral("mostPopularPromptCollectionView"));
    // Marked before anything is said about it: the first question fixes its interface.
    AccessibleMarks::markCollection(this);
    setAccessibleName(tr("Styles"));
    setFrameShape(QFrame::NoFrame);
    // The tiles take the focus, one at a time; the strip itself is no stop for the Tab key.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutTiles() sizes the content itself, from the number of items.
    setWidgetResizable(false);
    m_content->setObjectName(QStringLiteral("styleStripContent"));
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"
                                 " #styleStripContent { background: transparent; }"));
    viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateVisibleTiles(); });
}

double StyleStripView::tileSide() const
{
    // Wider than a phone the strip shows more tiles, not bigger ones.
    return std::max(0.0, (std::min(double(width()), AdaptiveColumns::compactMaxWidth) - 50.0) / 4.0);
}

void StyleStripView::reloadData(int count)
{
    m_count = std::max(0, count);
    // Tiles past the new end become spares, the others are configured again for the same index.
    // erase() already returns the next entry, so only the other branch advances.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (it.key() >= m_count) {
            it.value()->hide();
            m_spare.append(it.value());
            it = m_visible.erase(it);
            continue;
        }
        if (m_configure)
            m_configure(it.value(), it.key());
        ++it;
    }
    layoutTiles();
    AccessibleCollectionEvents::itemsReset(this);
}

AIStyleCollectionCell *StyleStripView::cellForItem(int index) const
{
    return m_visible.value(index, nullptr);
}

void StyleStripView::scrollToItemCentered(int index, bool animated)
{
    if (index < 0 || index >= m_count)
        return;
    const double side = tileSide();
    const double tileCentre = sideInset + index * (side + spacing) + side / 2.0;
    QScrollBar *bar = horizontalScrollBar();
    // With side 85 and a viewport of 390, item 3 has its centre at 15 + 3 * 100 + 42.5 = 357.5,
    // which gives 357.5 - 195 = 162.5, rounded to 163. Item 0 would give a negative target and is
    // held at the bar's minimum.
    const int target = std::clamp(
        int(std::lround(tileCentre - viewport()->width() / 2.0)), bar->minimum(), bar->maximum());
    // An earlier animation left running would keep writing its own values to the same bar.
    if (m_scrollAnimation)
        m_scrollAnimation->stop();
    if (!animated) {
        bar->setValue(target);
        return;
    }
    const int start = bar->value();
    m_scrollAnimation = ViewAnimation::animate(this, 0.3, [bar, start, target](double progress) {
        bar->setValue(int(std::lround(start + (target - start) * progress)));
    });
}

void StyleStripView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const int side = int(std::floor(tileSide()));
    // A new height brings another resize event. The side depends on the width alone, so the
    // heights match the second time and the exchange ends.
    if (height() != side)
        setFixedHeight(side);
    layoutTiles();
}

void StyleStripView::wheelEvent(QWheelEvent *event)
{
    // The wheel takes over from a running animation, which would otherwise pull the strip back.
    if (m_scrollAnimation)
        m_scrollAnimation->stop();
    SidewaysWheel::scroll(horizontalScrollBar(), event);
}

QRect StyleStripView::tileGeometry(int index) const
{
    const double side = tileSide();
    const int sideInt = int(std::floor(side));
    // The position uses the unrounded side, so the fractions do not add up along the row: with
    // side 85.75 item 4 starts at 15 + 4 * 100.75 = 418, where a side of 85 would put it at 415.
    return QRect(int(std::lround(sideInset + index * (side + spacing))), 0, sideInt, sideInt);
}

void StyleStripView::layoutTiles()
{
    const double side = tileSide();
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        it.value()->setGeometry(tileGeometry(it.key()));
    // Ten tiles of 85 need 30 + 850 + 9 * 15 = 1015.
    const int contentWidth
        = m_count > 0 ? int(std::ceil(2 * sideInset + m_count * side + (m_count - 1) * spacing)) : 0;
    // Resized before the visible range is worked out, because a new content size can change the
    // bar's range and value.
    m_content->resize(std::max(contentWidth, viewport()->width()), int(std::floor(side)));
    updateVisibleTiles();
}

void StyleStripView::updateVisibleTiles()
{
    // With side 85 the pitch is 100. Scrolled to 163 in a viewport of 390, left is 148, so first
    // is 1 - 1 = 0 and last is 5 + 1 = 6. Without items last is -1: every tile is retired and none
    // is made.
    const double pitch = tileSide() + spacing;
    const double left = horizontalScrollBar()->value() - sideInset;
    // One tile beyond each edge, so that a tile is ready before it scrolls in.
    const int first = std::max(0, int(std::floor(left / pitch)) - 1);
    const int last = std::min(m_count - 1, int(std::floor((left + viewport()->width()) / pitch)) + 1);

    // Tiles are retired before new ones are handed out, so those that just left can be reused
    // below.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (it.key() < first || it.key() > last) {
            it.value()->hide();
            m_spare.append(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        if (m_visible.contains(index))
            continue;
        AIStyleCollectionCell *cell = m_spare.isEmpty() ? nullptr : m_spare.takeLast();
        if (!cell) {
            cell = new AIStyleCollectionCell;
            AccessibleMarks::markItem(cell, this);
            cell->setParent(m_content);
            connect(cell, &AIStyleCollectionCell::tapped, this, [this, cell] {
                // The tile may stand for another item by now, so the index is looked up at the tap
                // and not captured.
                const int tapped = m_visible.key(cell, -1);
                if (tapped >= 0)
                    choose(tapped);
            });
        }
        m_visible.insert(index, cell);
        // Configured before it is shown, so that a reused tile does not appear with its former
        // item.
        if (m_configure)
            m_configure(cell, index);
        cell->setGeometry(tileGeometry(index));
        cell->show();
    }
    // Tiles may have changed items, so their focus policies are set anew.
    applyKeyboardItem();
}

void StyleStripView::applyKeyboardItem()
{
    // Only the local value is clamped. m_keyboardItem survives a shorter list and applies again
    // once the list is long enough.
    const int reached = std::clamp(m_keyboardItem, 0, std::max(0, m_count - 1));
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        it.value()->setFocusPolicy(it.key() == reached ? Qt::TabFocus : Qt::NoFocus);
}

void StyleStripView::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Right ? 1 : (event->key() == Qt::Key_Left ? -1 : 0);
    auto *focus = qobject_cast<AIStyleCollectionCell *>(QApplication::focusWidget());
    const int from = focus ? m_visible.key(focus, -1) : -1;
    // Arrow keys carry the keypad modifier on macOS, so that one is let through; other modifiers
    // leave the key to the base class.
    if (step == 0 || from < 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    // Accepted before the range check, so that an arrow at either end of the strip does nothing
    // further.
    event->accept();
    const int to = from + step;
    if (to < 0 || to >= m_count)
        return;
    m_keyboardItem = to;
    // The margin of half a tile plus the gap brings the whole tile into view, not just its centre.
    ensureVisible(tileGeometry(to).center().x(), 0, tileGeometry(to).width() / 2 + spacing, 0);
    // If the bar did not move, no valueChanged came. This call still makes sure of the tile and
    // moves the Tab stop to it before it takes the focus.
    updateVisibleTiles();
    if (AIStyleCollectionCell *cell = cellForItem(to))
        cell->setFocus(Qt::TabFocusReason);
}

void StyleStripView::choose(int index)
{
    m_keyboardItem = index;
    applyKeyboardItem();
    emit didSelectItem(index);
    AccessibleCollectionEvents::itemSelected(this, index);
}

QWidget *StyleStripView::accessibleItemWidget(int index) const
{
    return cellForItem(index);
}

int StyleStripView::accessibleIndexOfItemWidget(const QWidget *widget) const
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.value() == widget)
            return it.key();
    }
    return -1;
}

QString StyleStripView::accessibleItemName(int index) const
{
    if (index < 0 || index >= m_count)
        return {};
    if (m_itemName)
        return m_itemName(index);
    return AccessibleText::of(cellForItem(index));
}

bool StyleStripView::isAccessibleItemSelected(int index) const
{
    if (m_itemSelected)
        return m_itemSelected(index);
    // Without a callback the tile's own flag decides, and an item that has no tile counts as not
    // selected.
    const AIStyleCollectionCell *cell = cellForItem(index);
    return cell && cell->isStyleSelected;
}

QRect StyleStripView::accessibleItemRect(int index) const
{
    // The content's origin moves left as the strip scrolls: at 163, item 3 with its left edge at
    // 315 is reported at 152.
    return tileGeometry(index).translated(m_content->mapTo(this, QPoint(0, 0)));
}

void StyleStripView::activateAccessibleItem(int index)
{
    if (index < 0 || index >= m_count)
        return;
    // Jumps without animation, so that the item's tile exists before choose() announces the
    // selection.
    scrollToItemCentered(index, false);
    updateVisibleTiles();
    choose(index);
}
