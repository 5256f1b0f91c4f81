/*
 * Paints the shape of an image in one colour. The tinted copy is rebuilt when the image or the
 * tint changes, so painting only has to scale and centre it.
 */
#include "screens/create/TemplateImageView.h"

#include <QPainter>

TemplateImageView::TemplateImageView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QImage TemplateImageView::tinted(const QImage &image, const QColor &tint)
{
    if (image.isNull())
        return {};
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(tint);
    QPainter painter(&result);
    // DestinationIn keeps the tint in proportion to the image's alpha and drops the image's own
    // colours; half-transparent edges stay soft.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, image);
    return result;
}

void TemplateImageView::setImage(const QImage &image)
{
    m_image = image;
    m_tinted = tinted(m_image, m_tint);
    update();
}

void TemplateImageView::setTintColor(const QColor &tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    m_tinted = tinted(m_image, m_tint);
    update();
}

void TemplateImageView::paintEvent(QPaintEvent *)
{
    if (m_tinted.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 200 × 100 picture in a 50 × 50 view becomes 50 × 25, placed 12.5 from the top.
    const QSizeF fitted = QSizeF(m_tinted.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, m_tinted);
}
