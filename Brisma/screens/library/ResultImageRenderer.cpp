/*
 * Draws a picture into a new transparent bitmap sized by its point size times a scale. The
 * overload without a scale takes the primary screen's and calls the other.
 */
#include "screens/library/ResultImageRenderer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

QImage ResultImageRenderer::render(const QImage &picture, qreal screenScale)
{
    if (picture.isNull())
        return {};
    const qreal scale = screenScale > 0 ? screenScale : 1.0;
    const QSizeF pointSize = picture.deviceIndependentSize();
    // A 300 x 200 pixel picture with a ratio of 2 measures 150 x 100 points; at scale 3 the canvas
    // is 450 x 300 pixels.
    const QSize pixels = (pointSize * scale).toSize().expandedTo(QSize(1, 1));

    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before painting starts, so the painter's coordinates below are points, not pixels.
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::transparent);

    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(QPointF(0, 0), pointSize);
    QSizeF fitted = pointSize;
    fitted.scale(bounds.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(0, 0), fitted);
    target.moveCenter(bounds.center());
    painter.drawImage(target, picture);
    painter.end();
    return canvas;
}

QImage ResultImageRenderer::render(const QImage &picture)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return render(picture, screen ? screen->devicePixelRatio() : 1.0);
}
