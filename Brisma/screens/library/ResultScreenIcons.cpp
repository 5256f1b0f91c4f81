/*
 * Turns a glyph name into a QIcon. icon() gives IconPainter the size, the colour and a drawing
 * callback; the callback scales the painter and has drawGlyph() stroke the shape. The shapes are
 * kept as coordinates on one grid, so a single set of numbers serves whatever size is asked for.
 */
#include "screens/library/ResultScreenIcons.h"

#include "shell/theme/IconPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Collects the strokes in one path and draws it once, with the pen and brush already set on the
// painter. A new Glyph value needs a case here: without one the path stays empty and nothing is
// drawn.
void drawGlyph(QPainter &p, ResultScreenIcons::Glyph glyph)
{
    using Glyph = ResultScreenIcons::Glyph;
    // Drawn on a 24 × 24 grid.
    QPainterPath path;
    switch (glyph) {
    case Glyph::back:
        path.moveTo(15, 5);
        path.lineTo(8, 12);
        path.lineTo(15, 19);
        break;
    case Glyph::close:
        path.moveTo(6, 6);
        path.lineTo(18, 18);
        path.moveTo(18, 6);
        path.lineTo(6, 18);
        break;
    case Glyph::expand:
        path.moveTo(14, 4);
        path.lineTo(20, 4);
        path.lineTo(20, 10);
        // Back to the arrow's corner without drawing, so that the shaft starts at its tip.
        path.moveTo(20, 4);
        path.lineTo(13, 11);
        path.moveTo(10, 20);
        path.lineTo(4, 20);
        path.lineTo(4, 14);
        path.moveTo(4, 20);
        path.lineTo(11, 13);
        break;
    case Glyph::edit:
        path.moveTo(4, 20);
        path.lineTo(5, 15);
        path.lineTo(15.5, 4.5);
        path.lineTo(19.5, 8.5);
        path.lineTo(9, 19);
        // Joins (9, 19) to the start at (4, 20); the stroke that follows is a subpath of its own.
        path.closeSubpath();
        path.moveTo(13, 7);
        path.lineTo(17, 11);
        break;
    case Glyph::share:
        path.moveTo(12, 15);
        path.lineTo(12, 3);
        path.moveTo(7.5, 7.5);
        path.lineTo(12, 3);
        path.lineTo(16.5, 7.5);
        path.moveTo(8, 11);
        path.lineTo(5, 11);
        path.lineTo(5, 21);
        path.lineTo(19, 21);
        path.lineTo(19, 11);
        path.lineTo(16, 11);
        break;
    case Glyph::save:
        path.moveTo(12, 3);
        path.lineTo(12, 15);
        path.moveTo(7.5, 10.5);
        path.lineTo(12, 15);
        path.lineTo(16.5, 10.5);
        path.moveTo(4, 17);
        path.lineTo(4, 21);
        path.lineTo(20, 21);
        path.lineTo(20, 17);
        break;
    case Glyph::copy:
        path.addRoundedRect(QRectF(8, 8, 12, 12), 2, 2);
        path.moveTo(5, 16);
        path.lineTo(4, 16);
        path.lineTo(4, 4);
        path.lineTo(16, 4);
        path.lineTo(16, 5);
        break;
    case Glyph::trash:
        path.moveTo(4, 6);
        path.lineTo(20, 6);
        path.moveTo(9, 6);
        path.lineTo(9, 3.5);
        path.lineTo(15, 3.5);
        path.lineTo(15, 6);
        path.moveTo(6, 6);
        path.lineTo(7, 21);
        path.lineTo(17, 21);
        path.lineTo(18, 6);
        path.moveTo(10, 10);
        path.lineTo(10, 17);
        path.moveTo(14, 10);
        path.lineTo(14, 17);
        break;
    case Glyph::check:
        path.moveTo(5, 12.5);
        path.lineTo(10, 17.5);
        path.lineTo(19, 7);
        break;
    }
    p.drawPath(path);
}

} // namespace

QIcon ResultScreenIcons::icon(Glyph glyph, const QColor &colour, int size)
{
    // Drawn on the 24-point grid and scaled, pen included.
    return IconPainter::icon(size, colour, 2.0, [glyph](QPainter &painter, double side) {
        // A side of 48 gives a factor of 2, so the grid point (12, 12) lands on (24, 24) in the
        // middle.
        painter.scale(side / 24.0, side / 24.0);
        drawGlyph(painter, glyph);
    });
}
