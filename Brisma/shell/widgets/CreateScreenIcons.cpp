/*
 * Draws each icon as strokes on a square whose side is passed in as a scale, so one set of shapes
 * serves any size. The public icon call hands the colour, pen width and a drawing callback to
 * IconPainter, which supplies the painter; drawKind then picks the shape by kind.
 */
#include "shell/widgets/CreateScreenIcons.h"

#include "shell/theme/IconPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Coordinates are fractions of `s` from the top left corner: with s = 24, 0.5 * s is 12, the
// middle. The switch has no default, so a new Kind draws nothing until it gets a case here.
void drawKind(QPainter &p, CreateScreenIcons::Kind kind, double s)
{
    using Kind = CreateScreenIcons::Kind;
    switch (kind) {
    case Kind::images:
        p.drawRoundedRect(QRectF(0.30 * s, 0.14 * s, 0.56 * s, 0.56 * s), 0.10 * s, 0.10 * s);
        p.drawRoundedRect(QRectF(0.14 * s, 0.30 * s, 0.56 * s, 0.56 * s), 0.10 * s, 0.10 * s);
        p.drawEllipse(QPointF(0.32 * s, 0.48 * s), 0.05 * s, 0.05 * s);
        p.drawPolyline(QPolygonF({QPointF(0.18 * s, 0.80 * s), QPointF(0.38 * s, 0.62 * s),
            QPointF(0.50 * s, 0.72 * s), QPointF(0.58 * s, 0.64 * s), QPointF(0.68 * s, 0.74 * s)}));
        break;
    case Kind::sparkle: {
        QPainterPath star;
        const QPointF c(0.42 * s, 0.56 * s);
        // `r` reaches to the tips and `w` sets the control points. As w is much smaller than r,
        // each side bends in towards the centre; a larger w makes the star fatter.
        const double r = 0.34 * s, w = 0.09 * s;
        star.moveTo(c.x(), c.y() - r);
        star.quadTo(c.x() + w, c.y() - w, c.x() + r, c.y());
        star.quadTo(c.x() + w, c.y() + w, c.x(), c.y() + r);
        star.quadTo(c.x() - w, c.y() + w, c.x() - r, c.y());
        star.quadTo(c.x() - w, c.y() - w, c.x(), c.y() - r);
        p.drawPath(star);
        p.drawLine(QPointF(0.78 * s, 0.10 * s), QPointF(0.78 * s, 0.30 * s));
        p.drawLine(QPointF(0.68 * s, 0.20 * s), QPointF(0.88 * s, 0.20 * s));
        break;
    }
    case Kind::history:
        p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.36 * s, 0.36 * s);
        p.drawPolyline(
            QPolygonF({QPointF(0.5 * s, 0.28 * s), QPointF(0.5 * s, 0.5 * s), QPointF(0.66 * s, 0.60 * s)}));
        break;
    case Kind::projects:
        // Cells are 0.32 wide and start 0.40 apart, which leaves a gap of 0.08. The second starts
        // at 0.54 and ends at 0.86, so the margin is 0.14 on both sides.
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                p.drawRoundedRect(
                    QRectF((0.14 + 0.40 * column) * s, (0.14 + 0.40 * row) * s, 0.32 * s, 0.32 * s), 0.07 * s,
                    0.07 * s);
        break;
    case Kind::back:
        p.drawPolyline(QPolygonF(
            {QPointF(0.62 * s, 0.18 * s), QPointF(0.30 * s, 0.5 * s), QPointF(0.62 * s, 0.82 * s)}));
        break;
    case Kind::clear:
        p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.38 * s, 0.38 * s);
        p.drawLine(QPointF(0.36 * s, 0.36 * s), QPointF(0.64 * s, 0.64 * s));
        p.drawLine(QPointF(0.64 * s, 0.36 * s), QPointF(0.36 * s, 0.64 * s));
        break;
    case Kind::random: {
        p.drawRoundedRect(QRectF(0.16 * s, 0.16 * s, 0.68 * s, 0.68 * s), 0.14 * s, 0.14 * s);
        // The dots are filled with the pen's colour, so the brush is changed for them alone and
        // put back afterwards. The outline is drawn before the change, or it would be filled too
        // and hide the dots.
        const QBrush brush = p.brush();
        p.setBrush(p.pen().color());
        for (const QPointF dot : {QPointF(0.36, 0.36), QPointF(0.64, 0.64), QPointF(0.5, 0.5),
                 QPointF(0.64, 0.36), QPointF(0.36, 0.64)})
            p.drawEllipse(QPointF(dot.x() * s, dot.y() * s), 0.045 * s, 0.045 * s);
        p.setBrush(brush);
        break;
    }
    case Kind::style: {
        QPainterPath palette;
        // The three curves end where they began, at (0.5, 0.12), so the outline closes without a
        // closing call.
        palette.moveTo(0.5 * s, 0.12 * s);
        palette.cubicTo(0.95 * s, 0.12 * s, 0.95 * s, 0.62 * s, 0.70 * s, 0.62 * s);
        palette.cubicTo(0.55 * s, 0.62 * s, 0.55 * s, 0.88 * s, 0.45 * s, 0.88 * s);
        palette.cubicTo(0.05 * s, 0.88 * s, 0.05 * s, 0.12 * s, 0.5 * s, 0.12 * s);
        p.drawPath(palette);
        for (const QPointF dot : {QPointF(0.32, 0.42), QPointF(0.45, 0.27), QPointF(0.64, 0.32)})
            p.drawEllipse(QPointF(dot.x() * s, dot.y() * s), 0.05 * s, 0.05 * s);
        break;
    }
    case Kind::modifiers:
        p.drawLine(QPointF(0.16 * s, 0.84 * s), QPointF(0.62 * s, 0.38 * s));
        p.drawLine(QPointF(0.70 * s, 0.12 * s), QPointF(0.70 * s, 0.28 * s));
        p.drawLine(QPointF(0.62 * s, 0.20 * s), QPointF(0.78 * s, 0.20 * s));
        p.drawLine(QPointF(0.84 * s, 0.42 * s), QPointF(0.84 * s, 0.54 * s));
        p.drawLine(QPointF(0.78 * s, 0.48 * s), QPointF(0.90 * s, 0.48 * s));
        break;
    }
}

} // namespace

QIcon CreateScreenIcons::icon(Kind kind, const QColor &color, int side)
{
    // The kind is captured by value, so the callback does not depend on this call's arguments
    // staying alive.
    return IconPainter::icon(side, color, IconPainter::penWidthFor(side, 13.0),
        [kind](QPainter &painter, double s) { drawKind(painter, kind, s); });
}
