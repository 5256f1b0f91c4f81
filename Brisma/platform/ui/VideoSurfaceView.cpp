/*
 * Keeps only the latest frame and paints it centred in the view; update() merges requests, so
 * frames that arrive faster than the window paints are skipped.
 */
#include "platform/ui/VideoSurfaceView.h"

#include <QPainter>

VideoSurfaceView::VideoSurfaceView(QWidget *parent)
    : QWidget(parent)
{
}

void VideoSurfaceView::setFrame(const QImage &frame)
{
    m_frame = frame;
    update();
}

void VideoSurfaceView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
}

void VideoSurfaceView::clear()
{
    m_frame = QImage();
    update();
}

QRectF VideoSurfaceView::frameRect(const QSizeF &frameSize, const QRectF &bounds, ContentMode mode)
{
    if (frameSize.isEmpty() || bounds.isEmpty())
        return {};
    // A 1920x1080 frame in a 400x400 view becomes 400x225 when fitted, with bars of 87.5 above and
    // below, and about 711x400 when filling, with some 156 cut off at each side.
    const QSizeF scaled = frameSize.scaled(
        bounds.size(), mode == ContentMode::AspectFit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    QRectF rect(QPointF(0, 0), scaled);
    rect.moveCenter(bounds.center());
    return rect;
}

void VideoSurfaceView::paintEvent(QPaintEvent *)
{
    if (m_frame.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    painter.drawImage(frameRect(m_frame.size(), QRectF(rect()), m_mode), m_frame);
}
