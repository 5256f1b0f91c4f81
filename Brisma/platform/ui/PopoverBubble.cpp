/*
 * Works out where a popover goes and paints it as one shape made of a rounded rectangle and an
 * arrow. place() is pure geometry: it picks a side of the anchor, shrinks the content if needed,
 * slides it into the area and adds the arrow's strip to get the bubble. setPlacement takes that
 * result over as the widget's geometry, and contentRect and paintEvent derive their local
 * coordinates from it. All three rely on the bubble being the content grown by arrowHeight on the
 * arrow's side.
 */
#include "platform/ui/PopoverBubble.h"

#include "platform/ui/ToolkitColors.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

using Direction = PopoverPresentationController::ArrowDirection;

// The free space between the anchor and the margin at the area's edge, with the arrow not yet
// taken off. For an area 800 high starting at 0 and an anchor whose bottom() is 99, ArrowUp gives
// 799 - 99 - 8 = 692.
int roomFor(Direction direction, const QRect &area, const QRect &anchor)
{
    switch (direction) {
    case PopoverPresentationController::ArrowUp:
        return area.bottom() - anchor.bottom() - PopoverBubble::margin;
    case PopoverPresentationController::ArrowDown:
        return anchor.top() - area.top() - PopoverBubble::margin;
    case PopoverPresentationController::ArrowLeft:
        return area.right() - anchor.right() - PopoverBubble::margin;
    case PopoverPresentationController::ArrowRight:
        return anchor.left() - area.left() - PopoverBubble::margin;
    default:
        return 0;
    }
}

bool isVertical(Direction direction)
{
    return direction == PopoverPresentationController::ArrowUp
        || direction == PopoverPresentationController::ArrowDown;
}

} // namespace

PopoverBubble::Placement PopoverBubble::place(const QRect &area, const QRect &anchor,
    const QSize &contentSize, PopoverPresentationController::ArrowDirections permitted)
{
    // The content has to stay within this rectangle; the margin is the same on each side.
    const QRect inner = area.adjusted(margin, margin, -margin, -margin);
    // A screen that states no usable size, with a width or height of zero or less, gets 320 by
    // 200.
    QSize size = contentSize.isValid() && !contentSize.isEmpty() ? contentSize : QSize(320, 200);
    Placement placement;

    // layoutController passes a null rectangle when there is no source view in its window, which
    // ends up here.
    if (!anchor.isValid() || !permitted) {
        size = size.boundedTo(inner.size());
        placement.hasArrow = false;
        placement.content = QRect(QPoint(0, 0), size);
        placement.content.moveCenter(area.center());
        placement.bubble = placement.content;
        placement.arrowTip = placement.content.center();
        return placement;
    }

    const Direction order[]
        = {PopoverPresentationController::ArrowUp, PopoverPresentationController::ArrowDown,
            PopoverPresentationController::ArrowLeft, PopoverPresentationController::ArrowRight};
    Direction chosen = PopoverPresentationController::ArrowUp;
    int bestRoom = -1;
    bool fits = false;
    for (Direction direction : order) {
        if (!(permitted & direction))
            continue;
        // Continuing the example of 692, the arrow leaves 680 for the content. Its top is then at
        // 112 and its bottom() at 791, exactly the inner edge.
        const int room = roomFor(direction, area, anchor) - arrowHeight;
        const int needed = isVertical(direction) ? size.height() : size.width();
        // Only the extent along the arrow is compared with the requested size. The first side that
        // fits ends the search, even if a later one has more room.
        if (room >= needed) {
            chosen = direction;
            fits = true;
            break;
        }
        // On equal room the earlier side is kept, since the comparison is strict.
        if (room > bestRoom) {
            bestRoom = room;
            chosen = direction;
        }
    }
    if (!fits) {
        // Only the extent along the arrow is cut to the room found, and never below zero. The
        // other one is limited by the inner rectangle afterwards.
        if (isVertical(chosen))
            size.setHeight(std::max(0, bestRoom));
        else
            size.setWidth(std::max(0, bestRoom));
    }
    size = size.boundedTo(inner.size());

    QRect content(QPoint(0, 0), size);
    QPoint tip;
    switch (chosen) {
    case PopoverPresentationController::ArrowUp:
        // QRect's bottom() and right() are the last pixels inside, so one more gives a tip just
        // outside the anchor. The top and left sides take one less for the same reason.
        tip = QPoint(anchor.center().x(), anchor.bottom() + 1);
        content.moveTop(tip.y() + arrowHeight);
        content.moveLeft(tip.x() - size.width() / 2);
        break;
    case PopoverPresentationController::ArrowDown:
        tip = QPoint(anchor.center().x(), anchor.top() - 1);
        content.moveBottom(tip.y() - arrowHeight);
        content.moveLeft(tip.x() - size.width() / 2);
        break;
    case PopoverPresentationController::ArrowLeft:
        tip = QPoint(anchor.right() + 1, anchor.center().y());
        content.moveLeft(tip.x() + arrowHeight);
        content.moveTop(tip.y() - size.height() / 2);
        break;
    default:
        tip = QPoint(anchor.left() - 1, anchor.center().y());
        content.moveRight(tip.x() - arrowHeight);
        content.moveTop(tip.y() - size.height() / 2);
        break;
    }
    // Slide along the anchored side to stay inside the window.
    if (isVertical(chosen)) {
        // The upper bound is the left position at which the right edge touches the inner edge.
        // With an inner range of 8 to 391 and a width of 320 it is 391 - 320 + 1 = 72. The max()
        // keeps the bounds in order, as std::clamp requires.
        content.moveLeft(std::clamp(
            content.left(), inner.left(), std::max(inner.left(), inner.right() - size.width() + 1)));
        // The arrow's base must stay on the straight part of the edge, so the tip keeps 13 + 13 =
        // 26 pixels from either end. Content from 72 to 391 allows tips from 98 to 365. Below a
        // width of 53 no such range exists and the tip stays at the anchor's centre.
        const int lowest = content.left() + cornerRadius + arrowBase / 2;
        const int highest = content.right() - cornerRadius - arrowBase / 2;
        if (lowest <= highest)
            tip.setX(std::clamp(tip.x(), lowest, highest));
    } else {
        content.moveTop(std::clamp(
            content.top(), inner.top(), std::max(inner.top(), inner.bottom() - size.height() + 1)));
        const int lowest = content.top() + cornerRadius + arrowBase / 2;
        const int highest = content.bottom() - cornerRadius - arrowBase / 2;
        if (lowest <= highest)
            tip.setY(std::clamp(tip.y(), lowest, highest));
    }

    placement.direction = chosen;
    placement.content = content;
    placement.arrowTip = tip;
    // With the strip added, the tip lies on the bubble's outer edge, inside the widget, where it
    // can be painted.
    switch (chosen) {
    case PopoverPresentationController::ArrowUp:
        placement.bubble = content.adjusted(0, -arrowHeight, 0, 0);
        break;
    case PopoverPresentationController::ArrowDown:
        placement.bubble = content.adjusted(0, 0, 0, arrowHeight);
        break;
    case PopoverPresentationController::ArrowLeft:
        placement.bubble = content.adjusted(-arrowHeight, 0, 0, 0);
        break;
    default:
        placement.bubble = content.adjusted(0, 0, arrowHeight, 0);
        break;
    }
    return placement;
}

PopoverBubble::PopoverBubble(QWidget *parent)
    : QWidget(parent)
    , m_fill(ToolkitColors::current().elevatedSurface)
{
    setObjectName(QStringLiteral("popoverBubble"));
}

void PopoverBubble::setPlacement(const Placement &placement)
{
    m_placement = placement;
    setGeometry(placement.bubble);
    // The arrow can move while the geometry stays equal, and setGeometry alone would then cause no
    // repaint.
    update();
}

QRect PopoverBubble::contentRect() const
{
    // With the arrow pointing up, the content starts at (0, 12) in the bubble.
    return m_placement.content.translated(-m_placement.bubble.topLeft());
}

void PopoverBubble::setFillColor(const QColor &color)
{
    // An invalid colour, which is what a popover has until one is set, selects the theme's
    // surface.
    m_fill = color.isValid() ? color : ToolkitColors::current().elevatedSurface;
    update();
}

void PopoverBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF content = QRectF(contentRect());
    QPainterPath path;
    path.addRoundedRect(content, cornerRadius, cornerRadius);
    if (m_placement.hasArrow) {
        const QPointF tip = QPointF(m_placement.arrowTip - m_placement.bubble.topLeft());
        const double half = arrowBase / 2.0;
        QPainterPath arrow;
        switch (m_placement.direction) {
        case PopoverPresentationController::ArrowUp:
            // The base is set one pixel into the rectangle so that the two shapes overlap and
            // united() gives a single outline with no line across the arrow. The control points, 3
            // pixels beside the tip, make the flanks curve in to it.
            arrow.moveTo(tip.x() - half, content.top() + 1);
            arrow.quadTo(tip.x() - 3, tip.y() + 1, tip.x(), tip.y());
            arrow.quadTo(tip.x() + 3, tip.y() + 1, tip.x() + half, content.top() + 1);
            break;
        case PopoverPresentationController::ArrowDown:
            arrow.moveTo(tip.x() - half, content.bottom() - 1);
            arrow.quadTo(tip.x() - 3, tip.y() - 1, tip.x(), tip.y());
            arrow.quadTo(tip.x() + 3, tip.y() - 1, tip.x() + half, content.bottom() - 1);
            break;
        case PopoverPresentationController::ArrowLeft:
            arrow.moveTo(content.left() + 1, tip.y() - half);
            arrow.quadTo(tip.x() + 1, tip.y() - 3, tip.x(), tip.y());
            arrow.quadTo(tip.x() + 1, tip.y() + 3, content.left() + 1, tip.y() + half);
            break;
        default:
            arrow.moveTo(content.right() - 1, tip.y() - half);
            arrow.quadTo(tip.x() - 1, tip.y() - 3, tip.x(), tip.y());
            arrow.quadTo(tip.x() - 1, tip.y() + 3, content.right() - 1, tip.y() + half);
            break;
        }
        arrow.closeSubpath();
        path = path.united(arrow);
    }
    painter.fillPath(path, m_fill);
    // A hairline keeps the bubble apart from a background of nearly the same shade.
    QColor edge = ToolkitColors::current().separator;
    edge.setAlphaF(edge.alphaF() * 0.6);
    // No brush is set, so drawPath only strokes the outline over the fill.
    painter.setPen(QPen(edge, 1.0));
    painter.drawPath(path.translated(0, 0));
}
