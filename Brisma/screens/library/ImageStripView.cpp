/*
 * Lays tiles side by side in a scroll area and moves them by drag, wheel or call, either as a
 * pager with one tile to a viewport or as a free strip. reloadData makes as many tiles as
 * numberOfItems asks for, has configureTile fill them and then places them. In paging mode the
 * page is not stored but worked out from the scroll offset and the viewport's width. A drag, a
 * wheel turn or an accessible activation of a page ends in didEndDecelerating, whereas
 * scrollToItem moves the content without it.
 */
#include "screens/library/ImageStripView.h"

#include "platform/ui/AccessibleCollectionEvents.h"
#include "platform/ui/AccessibleMarks.h"
#include "platform/ui/SidewaysWheel.h"
#include "platform/ui/ViewAnimation.h"
#include "screens/library/ResultImageTile.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

ImageStripView::ImageStripView(Mode mode, QWidget *parent)
    : QScrollArea(parent)
    , m_mode(mode)
    , m_content(new QWidget)
{
    // Marked before anything is said about it: the first question fixes its interface.
    AccessibleMarks::markCollection(this);
    setAccessibleName(tr("Pictures"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutTiles sets the size of the content itself, and the scroll range follows from it.
    setWidgetResizable(false);
    // The strip shows the screen behind it between and around its tiles.
    setAutoFillBackground(false);
    // The content was made without a parent; the scroll area takes ownership of it here.
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(
        QStringLiteral("ImageStripView, ImageStripView > QWidget, ImageStripView > QWidget > QWidget"
                       " { background: transparent; }"));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &ImageStripView::didScroll);
    // A screen reader hears the page that a swipe, a key or the wheel brought to rest.
    connect(this, &ImageStripView::didEndDecelerating, this, [this] {
        // A pager that falls back to the page last announced stays silent, and a strip has no
        // pages to announce.
        const auto page = m_mode == Mode::Paging ? pageAtOffset() : std::nullopt;
        if (!page || *page == m_announcedPage)
            return;
        m_announcedPage = *page;
        AccessibleCollectionEvents::itemSelected(this, *page);
    });
}

// Existing tiles are kept: extra ones are deleted from the end and missing ones appended, so a
// tile's position in m_tiles is its index. Without numberOfItems, or with a negative count, no
// tiles remain.
void ImageStripView::reloadData()
{
    const int wanted = numberOfItems ? qMax(0, numberOfItems()) : 0;
    while (m_tiles.size() > wanted)
        delete m_tiles.takeLast();
    while (m_tiles.size() < wanted) {
        auto *tile = new ResultImageTile;
        // Marked before it gets a parent or a name, for the reason given in the constructor.
        AccessibleMarks::markItem(tile, this);
        tile->setParent(m_content);
        const int index = int(m_tiles.size());
        tile->setObjectName(QStringLiteral("imageTile%1").arg(index));
        tile->show();
        m_tiles.append(tile);
    }
    // Kept tiles are configured again too, since the item at their index may have changed.
    for (int index = 0; index < m_tiles.size(); ++index) {
        if (configureTile)
            configureTile(m_tiles.at(index), index);
    }
    layoutTiles();
    AccessibleCollectionEvents::itemsReset(this);
}

ResultImageTile *ImageStripView::tile(int index) const
{
    return index >= 0 && index < m_tiles.size() ? m_tiles.at(index) : nullptr;
}

ResultImageTile *ImageStripView::visibleTile(int index) const
{
    ResultImageTile *found = tile(index);
    if (!found)
        return nullptr;
    // Tile geometry is in content coordinates, so the viewport's rectangle is moved by the scroll
    // offset before the two are compared.
    const QRect visible(QPoint(int(contentOffsetX()), 0), viewport()->size());
    return visible.intersects(found->geometry()) ? found : nullptr;
}

double ImageStripView::contentOffsetX() const
{
    return horizontalScrollBar()->value();
}

void ImageStripView::setContentOffsetX(double x)
{
    horizontalScrollBar()->setValue(int(std::lround(x)));
}

void ImageStripView::scrollToItem(int index, bool animated)
{
    const ResultImageTile *target = tile(index);
    if (!target)
        return;
    // Centres the tile in the viewport as far as the scroll range allows. QRect::center() rounds
    // down to a whole pixel, hence the added half: a tile 80 wide at 200 has its centre at 239,
    // and in a viewport of 390 the offset is 239.5 - 195 = 44.5, set as 45.
    const double wanted = target->geometry().center().x() + 0.5 - viewport()->width() / 2.0;
    const double clamped = qBound(0.0, wanted, double(horizontalScrollBar()->maximum()));
    if (!animated) {
        setContentOffsetX(clamped);
        return;
    }
    const double from = contentOffsetX();
    ViewAnimation::animate(this, 0.3,
        [this, from, clamped](double progress) { setContentOffsetX(from + (clamped - from) * progress); });
}

std::optional<int> ImageStripView::pageAtOffset() const
{
    const double page = contentOffsetX() / viewport()->width();
    // A viewport without width makes the division infinite or not a number, and then there is no
    // page.
    if (!std::isfinite(page))
        return std::nullopt;
    // The fraction is dropped, so the value is exact only at rest: with a width of 400, offset 800
    // is page 2 but 799 is still page 1.
    return int(page);
}

void ImageStripView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The page shown before the change: the offset read against the width the viewport had then.
    std::optional<int> page;
    // The old viewport width is the old outer width less what the frame takes up. At offset 400
    // with an old width of 400 the page is 1, and after widening to 500 the offset becomes 500.
    // Dividing by the new width would give 0.8 and lose the page.
    const int oldWidth = event->oldSize().width() - (width() - viewport()->width());
    if (m_mode == Mode::Paging && oldWidth > 0)
        page = int(std::lround(contentOffsetX() / oldWidth));
    else if (m_mode == Mode::Paging)
        page = pageAtOffset();
    // The tiles are placed before the offset is set, because the scroll bar would cut the offset
    // to the range of the old content.
    layoutTiles();
    // A pager keeps showing the same page when its size changes.
    if (page)
        setContentOffsetX(double(*page) * viewport()->width());
}

QSize ImageStripView::currentItemSize() const
{
    // A strip without an itemSize callback gets tiles of the viewport's size, like a pager.
    if (m_mode == Mode::Paging || !itemSize)
        return viewport()->size();
    return itemSize(viewport()->size());
}

void ImageStripView::layoutTiles()
{
    const QSize item = currentItemSize();
    const int count = int(m_tiles.size());
    // Pages must touch: page n starts at n times the viewport's width, which pageAtOffset, settle
    // and turnPage rely on.
    const int gap = m_mode == Mode::Paging ? 0 : spacing;
    const QMargins margins = m_mode == Mode::Strip && insets ? insets(viewport()->size(), count) : QMargins();
    int x = qMax(0, margins.left());
    for (ResultImageTile *tile : std::as_const(m_tiles)) {
        tile->setGeometry(QRect(QPoint(x, qMax(0, margins.top())), item));
        x += item.width() + gap;
    }
    // Takes back the gap added after the last tile. Three tiles of 80 with gaps of 10 and insets
    // of 20 start at 20, 110 and 200; x ends the loop at 290, becomes 280 and, with the right
    // inset, gives a content width of 300.
    if (count > 0)
        x -= gap;
    x += qMax(0, margins.right());
    m_content->resize(qMax(x, count > 0 ? x : 0), viewport()->height());
}

bool ImageStripView::viewportEvent(QEvent *event)
{
    // Swiping with the mouse or a finger: the content follows the drag, and a pager settles
    // on the nearest page when it is let go.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressPos = mouse->position().toPoint();
            // The offset at the press is the base for the whole drag and for the flick test in
            // settle.
            m_pressOffset = horizontalScrollBar()->value();
            m_dragging = false;
            m_pressed = true;
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            break;
        const int dx = mouse->position().toPoint().x() - m_pressPos.x();
        // Up to 6 pixels of movement still count as a tap. Once past that the drag goes on, even
        // if the pointer comes back.
        if (!m_dragging && std::abs(dx) > 6)
            m_dragging = true;
        if (m_dragging) {
            horizontalScrollBar()->setValue(m_pressOffset - dx);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed)
            break;
        m_pressed = false;
        if (m_dragging) {
            m_dragging = false;
            settle();
            return true;
        }
        // The position is relative to the viewport, so the scroll offset is added to compare it
        // with the tiles. A tap in a gap or an inset hits none and emits nothing.
        const QPoint inContent = static_cast<QMouseEvent *>(event)->position().toPoint()
            + QPoint(horizontalScrollBar()->value(), 0);
        for (int index = 0; index < m_tiles.size(); ++index) {
            if (m_tiles.at(index)->geometry().contains(inContent)) {
                // The loop ends right after the signal, as a receiver may reload the tiles.
                emit itemTapped(index);
                break;
            }
        }
        return true;
    }
    default:
        break;
    }
    return QScrollArea::viewportEvent(event);
}

// Ends a drag. A strip stays where it was let go and reports at once; a pager first glides to a
// page, and animateTo reports when it is there.
void ImageStripView::settle()
{
    if (m_mode != Mode::Paging) {
        emit didEndDecelerating();
        return;
    }
    const int width = viewport()->width();
    if (width <= 0)
        return;
    const int from = horizontalScrollBar()->value();
    // With a width of 400, a drag from offset 400 to 480 still rounds to page 1, but its 80 pixels
    // exceed 400 / 6 = 66, so it goes on to page 2. A drag to 620 rounds to 2 already and gets no
    // extra step. The bound below keeps the result between the first and the last page.
    const int delta = from - m_pressOffset;
    int page = int(std::lround(double(from) / width));
    // A short flick is enough to turn the page.
    if (std::abs(delta) > width / 6 && page == m_pressOffset / width)
        page += delta > 0 ? 1 : -1;
    page = qBound(0, page, qMax(0, count() - 1));
    animateTo(double(page) * width);
}

void ImageStripView::animateTo(double offset)
{
    const double from = contentOffsetX();
    // The animation is kept in m_turn so that turnPage and wheelEvent can tell that a turn is
    // running.
    m_turn = ViewAnimation::animate(
        this, 0.25,
        [this, from, offset](double progress) { setContentOffsetX(from + (offset - from) * progress); },
        [this] { emit didEndDecelerating(); });
}

// Moves one page whatever the size of the step and tells whether a turn began. It refuses in a
// strip, during a turn and past either end.
bool ImageStripView::turnPage(int step)
{
    const int width = viewport()->width();
    if (m_mode != Mode::Paging || width <= 0 || step == 0
        || (m_turn && m_turn->state() == QAbstractAnimation::Running))
        return false;
    const int page = int(std::lround(contentOffsetX() / width)) + (step > 0 ? 1 : -1);
    if (page < 0 || page >= count())
        return false;
    animateTo(double(page) * width);
    return true;
}

void ImageStripView::wheelEvent(QWheelEvent *event)
{
    if (m_mode != Mode::Paging) {
        SidewaysWheel::scroll(horizontalScrollBar(), event);
        return;
    }
    const double turn = SidewaysWheel::turn(event);
    // Wheel events during a turn are swallowed, so one spin neither skips pages nor scrolls a
    // widget behind. At rest, an event that turns no page is left unaccepted for the parent.
    if (m_turn && m_turn->state() == QAbstractAnimation::Running) {
        event->accept();
        return;
    }
    // Turning the wheel down (or a touchpad to the left) goes on to the next page.
    event->setAccepted(!qFuzzyIsNull(turn) && turnPage(turn < 0 ? 1 : -1));
}

QWidget *ImageStripView::accessibleItemWidget(int index) const
{
    return tile(index);
}

int ImageStripView::accessibleIndexOfItemWidget(const QWidget *widget) const
{
    for (int index = 0; index < m_tiles.size(); ++index) {
        if (m_tiles.at(index) == widget)
            return index;
    }
    return -1;
}

QString ImageStripView::accessibleItemName(int index) const
{
    // A name from the itemName callback wins unless it is empty; otherwise index 0 of three reads
    // "Picture 1 of 3".
    if (index < 0 || index >= count())
        return {};
    if (itemName) {
        const QString name = itemName(index);
        if (!name.isEmpty())
            return name;
    }
    return tr("Picture %1 of %2").arg(index + 1).arg(count());
}

bool ImageStripView::isAccessibleItemSelected(int index) const
{
    // An empty page equals no index, so without a width nothing is selected; in a strip nothing
    // ever is.
    return m_mode == Mode::Paging && pageAtOffset() == index;
}

QRect ImageStripView::accessibleItemRect(int index) const
{
    const ResultImageTile *found = tile(index);
    // Given in this view's coordinates, so a tile scrolled out of sight has a rectangle outside
    // the view.
    return found ? QRect(found->mapTo(this, QPoint(0, 0)), found->size()) : QRect();
}

// Does for a screen reader what a swipe or a tap does. Setting the offset alone would not emit
// didEndDecelerating, so the pager's branch emits it itself; a strip brings the tile into view and
// reports it as tapped.
void ImageStripView::activateAccessibleItem(int index)
{
    if (index < 0 || index >= count())
        return;
    if (m_mode == Mode::Paging) {
        setContentOffsetX(double(index) * viewport()->width());
        emit didEndDecelerating();
        return;
    }
    scrollToItem(index, false);
    emit itemTapped(index);
}

QAccessible::Role ImageStripView::accessibleCollectionRole() const
{
    return m_mode == Mode::Paging ? QAccessible::PageTabList : QAccessible::List;
}
