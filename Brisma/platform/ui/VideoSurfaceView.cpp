#include "platform/ui/VideoSurfaceView.h"

#include <QPainter>
#include <QVideoSink>

VideoSurfaceView::VideoSurfaceView(QWidget *parent)
    : QWidget(parent)
    , m_sink(new QVideoSink(this))
{
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        m_frame = frame;
        update();
    });
}

void VideoSurfaceView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
}

void VideoSurfaceView::clear()
{
    m_frame = QVideoFrame();
    update();
}

QRectF VideoSurfaceView::frameRect(const QSizeF &frameSize, const QRectF &bounds, ContentMode mode)
{
    if (frameSize.isEmpty() || bounds.isEmpty())
        return {};
    const QSizeF scaled = frameSize.scaled(
        bounds.size(), mode == ContentMode::AspectFit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    QRectF rect(QPointF(0, 0), scaled);
    rect.moveCenter(bounds.center());
    return rect;
}

void VideoSurfaceView::paintEvent(QPaintEvent *)
{
    if (!m_frame.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    QVideoFrame frame = m_frame;
    QVideoFrame::PaintOptions options;
    options.aspectRatioMode = Qt::IgnoreAspectRatio;
    frame.paint(&painter, frameRect(frame.size(), QRectF(rect()), m_mode), options);
}
