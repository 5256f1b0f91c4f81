#include "shell/theme/IconPainter.h"

#include "shell/theme/DrawnIconEngine.h"

#include <QPainter>
#include <algorithm>

QPixmap IconPainter::pixmap(
    int side, qreal devicePixelRatio, const QColor &colour, double penWidth, const Glyph &glyph)
{
    QPixmap canvas = pixels(QSize(side, side) * devicePixelRatio, side, colour, penWidth, glyph);
    canvas.setDevicePixelRatio(devicePixelRatio);
    return canvas;
}

QPixmap IconPainter::pixels(const QSize &pixels, int side, const QColor &colour, double penWidth, const Glyph &glyph)
{
    QPixmap canvas(pixels);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaled by hand rather than through the pixmap's density, which the painter does not take
    // below 1: a glyph shown smaller than its side would be cut off at the right and bottom.
    painter.scale(double(pixels.width()) / side, double(pixels.height()) / side);
    painter.setPen(QPen(colour, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (glyph)
        glyph(painter, side);
    return canvas;
}

QIcon IconPainter::icon(int side, const QColor &colour, double penWidth, const Glyph &glyph)
{
    return QIcon(new DrawnIconEngine(side, colour, penWidth, glyph));
}

double IconPainter::penWidthFor(int side, double divisor)
{
    return std::max(1.5, side / divisor);
}
