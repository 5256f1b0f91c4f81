/*
 * Draws an image scaled, centred and clipped to rounded corners, keeping the finished tile in
 * m_rendered. Setters and resizes clear that cache, and the next paint rebuilds it through
 * rendered(). Anything new that affects the drawing must clear it too.
 */
#include "shell/widgets/TileImageView.h"

#include <QPainter>
#include <QPainterPath>

TileImageView::TileImageView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TileImageView::setImage(const QImage &image)
{
    m_image = image;
    m_rendered = QImage();
    update();
}

void TileImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    m_rendered = QImage();
    update();
}

void TileImageView::setCornerRadius(double radius)
{
    // An unchanged radius keeps the cache, which matters for cells that are set up again with the
    // same value.
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    m_rendered = QImage();
    update();
}

void TileImageView::resizeEvent(QResizeEvent *event)
{
    m_rendered = QImage();
    QWidget::resizeEvent(event);
}

QImage TileImageView::rendered() const
{
    const qreal ratio = devicePixelRatioF();
    // The tile is made in device pixels: a 100 by 80 view at ratio 1.5 needs 150 by 120. Comparing
    // sizes also catches a move to a screen with another ratio, which no setter reports.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (!m_rendered.isNull() && m_rendered.size() == pixels)
        return m_rendered;
    QImage tile(pixels, QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, and the corners outside the clip are never drawn.
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    if (m_cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
        painter.setClipPath(clip);
    }
    // For a 400 by 200 image in a 100 by 100 view, aspectFill gives 200 by 100 placed at x -50,
    // cropping both sides; aspectFit gives 100 by 50 placed at y 25.
    QSizeF drawn
        = QSizeF(m_image.size())
              .scaled(bounds.size(),
                  m_mode == ContentMode::aspectFill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target(
        QPointF(bounds.center().x() - drawn.width() / 2, bounds.center().y() - drawn.height() / 2), drawn);
    painter.drawImage(target, m_image);
    painter.end();
    m_rendered = tile;
    return m_rendered;
}

void TileImageView::paintEvent(QPaintEvent *)
{
    // An empty view would give a null tile, on which a painter cannot start.
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), rendered());
}
