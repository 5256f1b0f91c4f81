/*
 * Paints one current picture, m_image, which is either a still or the frame the timer last put
 * there. Setting a still or a sequence stops the timer and replaces the picture; a sequence runs
 * only after startAnimating(), and showFrame() then restarts the timer for each next frame.
 * Painting clips to the corners, fills the background, and draws the tinted or plain picture where
 * drawnImageRect() places it.
 */
#include "platform/ui/ImageView.h"

#include <QPainter>
#include <QPainterPath>

ImageView::ImageView(QWidget *parent)
    : QWidget(parent)
{
    // Single shot, because each frame can have its own delay; showFrame() starts it again.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_frames.isEmpty())
            showFrame((m_frameIndex + 1) % m_frames.size());
    });
}

void ImageView::setImage(const QImage &image)
{
    stopAnimating();
    m_frames.clear();
    m_delays.clear();
    m_image = image;
    update();
    Q_EMIT imageChanged();
}

void ImageView::setAnimationImages(const QList<QImage> &frames, double duration, const QList<int> &delays)
{
    stopAnimating();
    m_frames = frames;
    m_delays.clear();
    // Four frames over 1 second get 250 ms each; 200 frames would get 5 ms, which is raised to 10.
    const int evenDelay
        = frames.isEmpty() ? 0 : std::max(10, static_cast<int>(duration * 1000.0 / frames.size()));
    // A missing, zero or negative delay falls back to the even one, so m_delays has one entry for
    // each frame.
    for (int i = 0; i < frames.size(); ++i)
        m_delays.append(i < delays.size() && delays.at(i) > 0 ? delays.at(i) : evenDelay);
    m_frameIndex = 0;
    m_image = frames.isEmpty() ? QImage() : frames.first();
    update();
    Q_EMIT imageChanged();
}

void ImageView::startAnimating()
{
    if (m_frames.size() < 2)
        return;
    // Stopping keeps m_frameIndex, so this goes on from the frame being shown, with its full
    // delay.
    m_timer.start(m_delays.value(m_frameIndex, 100));
}

void ImageView::stopAnimating()
{
    m_timer.stop();
}

void ImageView::showFrame(int index)
{
    m_frameIndex = index;
    m_image = m_frames.at(index);
    update();
    m_timer.start(m_delays.value(index, 100));
}

void ImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
}

void ImageView::setTintColor(const QColor &color)
{
    m_tint = color;
    m_tintedKey = 0;
    update();
}

void ImageView::setCornerRadius(double radius)
{
    m_radius = radius;
    update();
}

void ImageView::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

QSize ImageView::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0) : m_image.deviceIndependentSize().toSize();
}

QRectF ImageView::imageRect(const QSizeF &imageSize, const QRectF &bounds, ContentMode mode)
{
    if (imageSize.isEmpty())
        return {};
    QSizeF size = imageSize;
    switch (mode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::ScaleAspectFit:
        size = imageSize.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    case ContentMode::ScaleAspectFill:
        size = imageSize.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case ContentMode::Center:
        break;
    }
    // A 200x100 picture in 100x100 bounds becomes 100x50 at y 25 when fitted; when filling it
    // stays 200x100 at x -50, and the clip in paintEvent() cuts the sides.
    QRectF rect(QPointF(0, 0), size);
    rect.moveCenter(bounds.center());
    return rect;
}

QImage ImageView::displayed() const
{
    if (!m_tint.isValid() || m_image.isNull())
        return m_image;
    // The cache key changes when the picture's data does, so the tinted copy is made again for a
    // new picture or colour, not at each repaint.
    const qint64 key = m_image.cacheKey() ^ (static_cast<qint64>(m_tint.rgba()) << 20);
    if (key != m_tintedKey || m_tinted.isNull()) {
        // Template rendering: the picture's shape in the tint colour.
        QImage tinted = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&tinted);
        // SourceIn keeps the alpha of the picture and takes the colour from the tint, so
        // transparent parts stay transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(tinted.rect(), m_tint);
        painter.end();
        m_tinted = tinted;
        m_tintedKey = key;
    }
    return m_tinted;
}

void ImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_radius > 0.0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.setClipPath(clip);
    } else {
        painter.setClipRect(rect());
    }
    if (m_background.isValid())
        painter.fillRect(rect(), m_background);
    const QImage image = displayed();
    if (image.isNull())
        return;
    painter.drawImage(drawnImageRect(), image);
}

void ImageView::setLimitedToOwnPixels(bool limited)
{
    m_limitedToOwnPixels = limited;
    update();
}

QRectF ImageView::drawnImageRect() const
{
    if (m_image.isNull())
        return {};
    QRectF drawn = imageRect(m_image.deviceIndependentSize(), QRectF(rect()), m_mode);
    // In widget units: 1000 pixels on a screen with ratio 2 are 500 wide, so a picture drawn 800
    // wide shrinks to 500 around the same centre.
    const QSizeF own = QSizeF(m_image.size()) / devicePixelRatioF();
    if (m_limitedToOwnPixels && drawn.width() > own.width()) {
        const QPointF centre = drawn.center();
        drawn.setSize(own);
        drawn.moveCenter(centre);
    }
    return drawn;
}
