/*
 * Paints one image centred in its widget, filling or fitting it, with optional rounded corners;
 * each setter only stores its value and asks for a repaint.
 */
#include "screens/create/TileImageView.h"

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
    update();
}

void TileImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
}

void TileImageView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void TileImageView::paintEvent(QPaintEvent *)
{
    // Without an image nothing is painted and what lies behind shows through.
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    if (m_cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
        painter.setClipPath(clip);
    }
    // For a 200 × 100 image in an 80 × 80 view, filling gives 160 × 80, with 40 cut off at each
    // side, and fitting gives 80 × 40.
    QSizeF drawn
        = QSizeF(m_image.size())
              .scaled(bounds.size(),
                  m_mode == ContentMode::aspectFill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target(
        QPointF(bounds.center().x() - drawn.width() / 2, bounds.center().y() - drawn.height() / 2), drawn);
    painter.drawImage(target, m_image);
}
