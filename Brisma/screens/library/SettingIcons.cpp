/*
 * Turns a setting type into a pixmap by stroking vector paths, with no image files involved. tile
 * paints the rounded background in the tile's own units, then shifts and shrinks the painter so
 * that the path from glyph lands in the middle. chevron draws directly in its 16-unit square and
 * needs no scaling.
 */
#include "screens/library/SettingIcons.h"

#include "shell/theme/IconPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Drawn on a 24 × 24 grid, centred in the tile.
QPainterPath glyph(SettingType type)
{
    QPainterPath path;
    switch (type) {
    case SettingType::emialSupport:
        path.addRoundedRect(QRectF(4, 6, 16, 12), 2, 2);
        // A new subpath for the flap, so no line joins it to the envelope's frame.
        path.moveTo(4.5, 7);
        path.lineTo(12, 13);
        path.lineTo(19.5, 7);
        break;
    case SettingType::privacy:
        path.moveTo(12, 3.5);
        path.lineTo(19, 6.5);
        path.lineTo(19, 11.5);
        // The two curves mirror each other about x = 12: 19 and 16 on the right answer to 5 and 8
        // on the left.
        path.cubicTo(19, 16, 16, 19, 12, 20.5);
        path.cubicTo(8, 19, 5, 16, 5, 11.5);
        path.lineTo(5, 6.5);
        path.closeSubpath();
        path.moveTo(9, 12);
        path.lineTo(11.2, 14.2);
        path.lineTo(15.2, 9.8);
        break;
    case SettingType::terms:
        path.moveTo(14, 3.5);
        path.lineTo(6.5, 3.5);
        path.lineTo(6.5, 20.5);
        path.lineTo(17.5, 20.5);
        path.lineTo(17.5, 7);
        // Closing runs from (17.5, 7) to (14, 3.5) and so cuts the page's corner; the next subpath
        // draws the fold inside that cut.
        path.closeSubpath();
        path.moveTo(14, 3.5);
        path.lineTo(14, 7);
        path.lineTo(17.5, 7);
        path.moveTo(9, 11);
        path.lineTo(15, 11);
        path.moveTo(9, 14);
        path.lineTo(15, 14);
        path.moveTo(9, 17);
        path.lineTo(13, 17);
        break;
    case SettingType::darkLightTheme:
        // A crescent moon.
        path.moveTo(15.5, 4.5);
        path.cubicTo(10, 4.5, 6.5, 8.5, 6.5, 12.5);
        path.cubicTo(6.5, 17, 10, 20, 14, 20);
        path.cubicTo(16.5, 20, 18.5, 19, 19.5, 17.5);
        // The last two curves return to the start inside the outer edge, which hollows out the
        // crescent.
        path.cubicTo(14.5, 17.5, 11.5, 14.5, 11.5, 10.5);
        path.cubicTo(11.5, 8, 13, 5.8, 15.5, 4.5);
        path.closeSubpath();
        break;
    case SettingType::howToCreateThePerfectPrompt:
        // A four-pointed sparkle and a small one beside it.
        path.moveTo(10, 4);
        // Each curve runs from tip to tip, 6 units from the centre (10, 10), with control points
        // close to the centre so that the sides bend inwards. The small sparkle does the same 3
        // units around (17, 16.5).
        path.cubicTo(10.8, 8.5, 11.5, 9.2, 16, 10);
        path.cubicTo(11.5, 10.8, 10.8, 11.5, 10, 16);
        path.cubicTo(9.2, 11.5, 8.5, 10.8, 4, 10);
        path.cubicTo(8.5, 9.2, 9.2, 8.5, 10, 4);
        path.closeSubpath();
        path.moveTo(17, 13.5);
        path.cubicTo(17.4, 15.8, 17.7, 16.1, 20, 16.5);
        path.cubicTo(17.7, 16.9, 17.4, 17.2, 17, 19.5);
        path.cubicTo(16.6, 17.2, 16.3, 16.9, 14, 16.5);
        path.cubicTo(16.3, 16.1, 16.6, 15.8, 17, 13.5);
        path.closeSubpath();
        break;
    case SettingType::photoAccess:
        // A framed picture: a sun over a hill.
        path.addRoundedRect(QRectF(4, 5, 16, 14), 2, 2);
        path.addEllipse(QPointF(15.5, 9.5), 1.6, 1.6);
        path.moveTo(4.5, 17);
        path.lineTo(9.5, 11.5);
        path.lineTo(14, 16);
        path.lineTo(16, 14);
        path.lineTo(19.5, 17.5);
        break;
    }
    return path;
}

} // namespace

QPixmap SettingIcons::tile(SettingType type, const QColor &tileColour, qreal devicePixelRatio)
{
    // Only closed shapes without inner detail are filled. A white fill would swallow the white
    // text lines of the terms page or the tick in the shield.
    const bool filled
        = type == SettingType::darkLightTheme || type == SettingType::howToCreateThePerfectPrompt;
    return IconPainter::pixmap(tileSide, devicePixelRatio, Qt::white, 1.9,
        [type, tileColour, filled](QPainter &painter, double side) {
            QPainterPath background;
            background.addRoundedRect(QRectF(0, 0, side, side), 8, 8);
            painter.fillPath(background, tileColour);
            // The 24-point glyph at 80 %, in the middle of the tile.
            const double scale = 0.8;
            // The shift is in tile units, so it must come before the scale. With a side of 30 it
            // is (30 - 19.2) / 2 = 5.4, and the glyph's centre 12 lands at 5.4 + 9.6 = 15.
            painter.translate((side - 24 * scale) / 2.0, (side - 24 * scale) / 2.0);
            painter.scale(scale, scale);
            painter.setBrush(filled ? QBrush(Qt::white) : Qt::NoBrush);
            painter.drawPath(glyph(type));
        });
}

QPixmap SettingIcons::chevron(const QColor &colour, qreal devicePixelRatio)
{
    // The callback ignores the side it is given, so these coordinates only fit the size of 16
    // passed here.
    return IconPainter::pixmap(16, devicePixelRatio, colour, 2.0, [](QPainter &painter, double) {
        QPainterPath path;
        path.moveTo(6, 3);
        path.lineTo(11, 8);
        path.lineTo(6, 13);
        painter.drawPath(path);
    });
}
