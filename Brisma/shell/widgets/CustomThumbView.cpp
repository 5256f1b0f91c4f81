/*
 * Paints the thumb as a rounded shape filled with the tint and, if there is one, the image on top.
 * The setters only store a value and ask for a repaint; the corner radius is a length, not a
 * fraction of the height.
 */
#include "shell/widgets/CustomThumbView.h"

#include <QPainter>
#include <QPainterPath>

CustomThumbView::CustomThumbView(QWidget *parent)
    : QWidget(parent)
{
    // The switch takes every touch; the thumb only shows its state.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CustomThumbView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void CustomThumbView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void CustomThumbView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void CustomThumbView::setTintColor(const QColor &colour)
{
    m_tint = colour;
    update();
}

QRectF CustomThumbView::thumbImageViewFrame() const
{
    return QRectF(0.5, 1.8, width(), height() + 5.0);
}

void CustomThumbView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.fillPath(shape, m_tint);
    if (m_image.isNull())
        return;

    // The image frame reaches below the thumb, and an image that fills it can be wider too, so the
    // overhang has to be cut off.
    painter.setClipPath(shape);
    const QRectF frame = thumbImageViewFrame();
    QSizeF imageSize = m_image.deviceIndependentSize();
    // In a 29 by 34 frame, a 100 by 50 image becomes 68 by 34 when filling and 29 by 14.5 when
    // fitting.
    imageSize.scale(frame.size(),
        m_contentMode == ContentMode::scaleAspectFill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    QRectF target(QPointF(), imageSize);
    target.moveCenter(frame.center());
    painter.drawImage(target, m_image);
}
