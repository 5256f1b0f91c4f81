/*
 * Draws each glyph with lines and curves on a 24-unit grid and packs it into a QIcon. icon()
 * prepares a transparent pixmap and a round-ended pen for each pixel density, and drawGlyph scales
 * the painter and strokes the shape. Since the shapes take their colour from the painter's pen,
 * one drawing serves every colour and size.
 */
#include "platform/ui/ToolkitIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace {

// The scaling applies to the pen too: its width of 1.8 is in grid units, so a 48-pixel pixmap gets
// strokes 3.6 pixels wide.
void drawGlyph(QPainter &painter, ToolkitIcons::Glyph glyph, double s)
{
    // Drawn on a 24-unit grid scaled to the icon's side.
    painter.scale(s / 24.0, s / 24.0);
    switch (glyph) {
    case ToolkitIcons::Glyph::Copy:
        painter.drawRoundedRect(QRectF(8, 8, 12, 13), 2.5, 2.5);
        // Only the left and top edges of the rear sheet are drawn. The front sheet has no fill, so
        // a full outline would show through it.
        painter.drawPath([] {
            QPainterPath back;
            back.moveTo(5, 16);
            back.lineTo(5, 5.5);
            back.quadTo(5, 3, 7.5, 3);
            back.lineTo(15, 3);
            return back;
        }());
        break;
    case ToolkitIcons::Glyph::SaveToFile: {
        painter.drawLine(QPointF(12, 3), QPointF(12, 15));
        painter.drawPolyline(QPolygonF({QPointF(7.5, 10.5), QPointF(12, 15), QPointF(16.5, 10.5)}));
        QPainterPath tray;
        tray.moveTo(4, 14);
        tray.lineTo(4, 19);
        tray.quadTo(4, 21, 6, 21);
        tray.lineTo(18, 21);
        tray.quadTo(20, 21, 20, 19);
        tray.lineTo(20, 14);
        painter.drawPath(tray);
        break;
    }
    case ToolkitIcons::Glyph::OpenExternally: {
        QPainterPath box;
        box.moveTo(11, 4);
        box.lineTo(6, 4);
        box.quadTo(4, 4, 4, 6);
        box.lineTo(4, 18);
        box.quadTo(4, 20, 6, 20);
        box.lineTo(18, 20);
        box.quadTo(20, 20, 20, 18);
        box.lineTo(20, 13);
        painter.drawPath(box);
        painter.drawLine(QPointF(11, 13), QPointF(20, 4));
        painter.drawPolyline(QPolygonF({QPointF(14, 4), QPointF(20, 4), QPointF(20, 10)}));
        break;
    }
    case ToolkitIcons::Glyph::Photo:
        painter.drawRoundedRect(QRectF(3, 5, 18, 14), 2.5, 2.5);
        painter.drawPolyline(QPolygonF(
            {QPointF(3.5, 17), QPointF(9, 11.5), QPointF(13, 15.5), QPointF(15.5, 13), QPointF(20.5, 17.5)}));
        painter.drawEllipse(QPointF(16, 9), 1.5, 1.5);
        break;
    case ToolkitIcons::Glyph::Camera: {
        QPainterPath body;
        body.moveTo(3, 8.5);
        body.quadTo(3, 7, 4.5, 7);
        body.lineTo(7.5, 7);
        body.lineTo(9, 4.5);
        body.lineTo(15, 4.5);
        body.lineTo(16.5, 7);
        body.lineTo(19.5, 7);
        body.quadTo(21, 7, 21, 8.5);
        body.lineTo(21, 17.5);
        body.quadTo(21, 19, 19.5, 19);
        body.lineTo(4.5, 19);
        body.quadTo(3, 19, 3, 17.5);
        body.closeSubpath();
        painter.drawPath(body);
        painter.drawEllipse(QPointF(12, 12.5), 3.5, 3.5);
        break;
    }
    case ToolkitIcons::Glyph::Star:
    case ToolkitIcons::Glyph::StarFilled: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten points alternate between the outer tips (even) and the inner notches (odd),
            // which makes five tips.
            const double radius = i % 2 == 0 ? 10.0 : 4.3;
            // Starts straight up, as y grows downwards, and turns 36 degrees a step: point 0 is
            // the tip at (12, 2.6), point 5 the notch at (12, 16.9).
            const double angle = -M_PI / 2 + i * M_PI / 5;
            // The centre lies a little below 12 because the star reaches 10 units up but only
            // about 8.1 down.
            star << QPointF(12 + radius * std::cos(angle), 12.6 + radius * std::sin(angle));
        }
        // The brush is empty until here, so the plain star stays an outline.
        if (glyph == ToolkitIcons::Glyph::StarFilled)
            painter.setBrush(painter.pen().color());
        painter.drawPolygon(star);
        break;
    }
    case ToolkitIcons::Glyph::Close:
        painter.drawLine(QPointF(6, 6), QPointF(18, 18));
        painter.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    }
}

} // namespace

QIcon ToolkitIcons::icon(Glyph glyph, const QColor &color, int side)
{
    QIcon icon;
    // Two densities, so that high-resolution screens get a sharp image: side 24 gives pixmaps of
    // 24 and 48 pixels.
    for (int scale : {1, 2}) {
        QPixmap pixmap(side * scale, side * scale);
        // A new pixmap's content is undefined until it is filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(color, 1.8);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        drawGlyph(painter, glyph, side * scale);
        painter.end();
        // Set after drawing, since a painter opened on a pixmap with ratio 2 would double the
        // coordinates that drawGlyph has already scaled.
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}
