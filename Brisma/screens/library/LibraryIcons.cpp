/*
 * Draws each glyph from fractions of one length s, so a single set of numbers serves every icon
 * size. pixmap() hands the side, pixel ratio, colour and pen width to IconPainter, along with a
 * callback that passes the glyph and colour on to drawGlyph(). Nothing is kept between calls, so
 * each call paints again from its arguments.
 */
#include "screens/library/LibraryIcons.h"

#include "shell/theme/IconPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

void drawGlyph(QPainter &painter, LibraryIcons::Glyph glyph, const QColor &colour, double s)
{
    using Glyph = LibraryIcons::Glyph;
    // A copy of the pen the painter arrives with. The plain outline glyphs stroke with the
    // painter's own pen as it stands; projectsEmpty changes the width of this copy and sets it
    // back.
    QPen pen = painter.pen();
    switch (glyph) {
    case Glyph::radioSelected: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
        // The tick is white whatever the colour of the disc. Its width is a ninth of s but never
        // under 1.5: 2 at s = 18, and 1.5 for anything below 13.5.
        QPen tick(Qt::white, qMax(1.5, s / 9.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(tick);
        QPainterPath path;
        path.moveTo(s * 0.30, s * 0.52);
        path.lineTo(s * 0.44, s * 0.66);
        path.lineTo(s * 0.70, s * 0.38);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        break;
    }
    case Glyph::radioNotSelected:
        painter.drawEllipse(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76));
        break;
    case Glyph::chevronRight: {
        QPainterPath path;
        path.moveTo(s * 0.38, s * 0.22);
        path.lineTo(s * 0.64, s * 0.5);
        path.lineTo(s * 0.38, s * 0.78);
        painter.drawPath(path);
        break;
    }
    case Glyph::settings: {
        const QPointF centre(s / 2, s / 2);
        const double outer = s * 0.42;
        const double inner = s * 0.31;
        QPainterPath gear;
        const int teeth = 8;
        // Sixteen steps of 22.5 degrees go round the circle, even ones at the outer radius and odd
        // ones at the inner. Step 0 runs from -11.25 to 11.25 degrees. Each step begins at the
        // angle where the last one ended, so the line joining them is the radial flank of a tooth.
        for (int tooth = 0; tooth < teeth * 2; ++tooth) {
            const double from = (tooth - 0.5) * M_PI / teeth;
            const double to = (tooth + 0.5) * M_PI / teeth;
            const double radius = tooth % 2 == 0 ? outer : inner;
            const QPointF a = centre + QPointF(qCos(from), qSin(from)) * radius;
            const QPointF b = centre + QPointF(qCos(to), qSin(to)) * radius;
            if (tooth == 0)
                gear.moveTo(a);
            else
                gear.lineTo(a);
            gear.lineTo(b);
        }
        gear.closeSubpath();
        painter.drawPath(gear);
        painter.drawEllipse(centre, s * 0.12, s * 0.12);
        break;
    }
    case Glyph::close:
        painter.drawLine(QPointF(s * 0.26, s * 0.26), QPointF(s * 0.74, s * 0.74));
        painter.drawLine(QPointF(s * 0.74, s * 0.26), QPointF(s * 0.26, s * 0.74));
        break;
    case Glyph::projectsEmpty: {
        pen.setWidthF(qMax(1.5, s / 24.0));
        painter.setPen(pen);
        painter.drawRoundedRect(QRectF(s * 0.22, s * 0.14, s * 0.62, s * 0.5), s * 0.06, s * 0.06);
        painter.setBrush(colour.darker(110));
        QColor back = colour;
        // The front card is filled with a quarter of the colour's own opacity, so the outline of
        // the card behind still shows through.
        back.setAlphaF(colour.alphaF() * 0.25);
        painter.setBrush(back);
        painter.drawRoundedRect(QRectF(s * 0.14, s * 0.3, s * 0.62, s * 0.5), s * 0.06, s * 0.06);
        // The hills are an open path, which a brush would close and fill; without one only the
        // ridge is stroked.
        painter.setBrush(Qt::NoBrush);
        QPainterPath hills;
        hills.moveTo(s * 0.2, s * 0.74);
        hills.lineTo(s * 0.36, s * 0.56);
        hills.lineTo(s * 0.48, s * 0.68);
        hills.lineTo(s * 0.58, s * 0.6);
        hills.lineTo(s * 0.7, s * 0.74);
        painter.drawPath(hills);
        painter.drawEllipse(QPointF(s * 0.6, s * 0.44), s * 0.05, s * 0.05);
        break;
    }
    }
}

} // namespace

QPixmap LibraryIcons::pixmap(Glyph glyph, const QColor &colour, int side, qreal devicePixelRatio)
{
    return IconPainter::pixmap(side, devicePixelRatio, colour, IconPainter::penWidthFor(side),
        [glyph, colour](QPainter &painter, double s) { drawGlyph(painter, glyph, colour, s); });
}
