#include "shell/theme/IconPainter.h"

#include "shell/theme/DrawnIconEngine.h"

#include <QPainter>
#include <algorithm>

QPixmap IconPainter::pixmap(
    int side, qreal devicePixelRatio, const QColor &colour, double penWidth, const Glyph &glyph)
{
    QPixmap canvas(QSize(side, side) * devicePixelRatio);
    canvas.setDevicePixelRatio(devicePixelRatio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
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
