/*
 * Adds zooming and dragging to a pager by filtering the events of its viewport, without
 * subclassing it. Wheel turns, double clicks and the keys given to handleKey all end in setZoom,
 * which keeps the range and writes to the current tile. The zoom is stored in the tile and not
 * here, so each reading asks the tile that is current at that moment. Events that are used stop at
 * the filter; the others go on to the pager.
 */
#include "screens/library/PictureZoom.h"

#include "screens/library/ImageStripView.h"
#include "screens/library/ResultImageTile.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// The factor for one key press or one full wheel notch.
constexpr double step = 1.25;

ResultImageTile *currentTile(const ImageStripView *pager)
{
    if (!pager)
        return nullptr;
    // Falls back on the first page when the offset names none. Callers check the result for null.
    return pager->tile(pager->pageAtOffset().value_or(0));
}

} // namespace

PictureZoom::PictureZoom(ImageStripView *pager)
    : QObject(pager)
    , m_pager(pager)
{
    pager->viewport()->installEventFilter(this);
    connect(pager, &ImageStripView::didEndDecelerating, this, [this] {
        // A turned page shows its picture fitted; the others are fitted too.
        for (int index = 0; m_pager && index < m_pager->count(); ++index) {
            // The current tile is left out, so a scroll that ends on the same page keeps its zoom.
            if (ResultImageTile *tile = m_pager->tile(index); tile && tile != currentTile(m_pager))
                tile->setZoom(minimumZoom);
        }
    });
}

double PictureZoom::zoom() const
{
    const ResultImageTile *tile = currentTile(m_pager);
    return tile ? tile->zoom() : minimumZoom;
}

void PictureZoom::setZoom(double zoom)
{
    if (ResultImageTile *tile = currentTile(m_pager))
        tile->setZoom(std::clamp(zoom, minimumZoom, maximumZoom));
}

// Steps multiply, so one in and one out cancel, except at the limits: 8 × 1.25 is 10 and is held
// at 8.
void PictureZoom::zoomBy(double factor)
{
    setZoom(zoom() * factor);
}

void PictureZoom::reset()
{
    setZoom(minimumZoom);
}

double PictureZoom::ownPixelsZoom() const
{
    const ResultImageTile *tile = currentTile(m_pager);
    if (!tile || tile->image().isNull() || tile->isShowingPlaceholder())
        return minimumZoom;
    const QRectF shown = tile->pictureRect();
    // Takes the present zoom out of the shown width, so the answer does not depend on it. A 2048
    // pixel picture on a screen of ratio 2 needs 1024 units; fitted into 512, its own pixels come
    // at zoom 2.
    const double fitted = shown.width() / std::max(tile->zoom(), minimumZoom);
    const double own = tile->image().width() / tile->devicePixelRatioF();
    return fitted > 0 ? std::max(minimumZoom, own / fitted) : minimumZoom;
}

void PictureZoom::cycle()
{
    // With own pixels at zoom 2, double clicks go 1, 2, 4 and back to 1. The small margin keeps a
    // rounding error from counting as still below a stage.
    const double own = ownPixelsZoom();
    const double now = zoom();
    // A picture that fits at its own pixels goes straight to twice them.
    if (now < own - 1e-3)
        setZoom(own);
    else if (now < 2 * own - 1e-3)
        setZoom(2 * own);
    else
        reset();
}

bool PictureZoom::handleKey(QKeyEvent *event)
{
    // Only the Control bit is tested, so Shift may be held too, as many layouts need for the plus
    // sign.
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(step);
        return true;
    case Qt::Key_Minus:
        zoomBy(1.0 / step);
        return true;
    case Qt::Key_0:
        reset();
        return true;
    default:
        return false;
    }
}

bool PictureZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_pager || watched != m_pager->viewport())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Up and down zoom; sideways still turns the page.
        const QPoint delta = wheel->angleDelta();
        if (delta.y() != 0 && std::abs(delta.y()) >= std::abs(delta.x())) {
            // A notch is 120 units, so 120 multiplies by 1.25 and 240 by 1.5625; finer wheels and
            // touchpads give fractions of a step.
            zoomBy(std::pow(step, delta.y() / 120.0));
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        cycle();
        return true;
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
        || event->type() == QEvent::MouseButtonRelease) {
        // A zoomed picture is dragged about; only a fitted one lets a drag turn the page.
        auto *mouse = static_cast<QMouseEvent *>(event);
        ResultImageTile *tile = currentTile(m_pager);
        if (!tile || tile->zoom() <= minimumZoom + 1e-3) {
            m_dragFrom.reset();
            return QObject::eventFilter(watched, event);
        }
        const QPointF at = mouse->position();
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            m_dragFrom = at;
            m_pager->viewport()->setCursor(Qt::ClosedHandCursor);
        } else if (event->type() == QEvent::MouseMove && m_dragFrom) {
            tile->panBy(at - *m_dragFrom);
            // Each move pans by the distance since the last one, so the start point has to follow
            // the mouse.
            m_dragFrom = at;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_dragFrom.reset();
            m_pager->viewport()->unsetCursor();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}
