/*
 * Draws line icons as strokes placed at fractions of the side s, so one shape serves different
 * sizes; IconPainter is handed the colour and the pen width.
 */
#include "screens/create/ExpertPanelIcons.h"

#include "shell/theme/IconPainter.h"

#include <QPainter>

QIcon ExpertPanelIcons::icon(Kind kind, const QColor &color, int side)
{
    return IconPainter::icon(
        side, color, IconPainter::penWidthFor(side), [kind](QPainter &painter, double s) {
            switch (kind) {
            case Kind::chevronDown:
                // With s at 16 the stroke runs from (4, 6.4) down to (8, 10.24) and back up to
                // (12, 6.4).
                painter.drawPolyline(QPolygonF(
                    {QPointF(0.25 * s, 0.40 * s), QPointF(0.5 * s, 0.64 * s), QPointF(0.75 * s, 0.40 * s)}));
                break;
            case Kind::addPhoto:
                painter.drawRoundedRect(QRectF(0.10 * s, 0.22 * s, 0.62 * s, 0.56 * s), 0.08 * s, 0.08 * s);
                painter.drawPolyline(QPolygonF({QPointF(0.16 * s, 0.70 * s), QPointF(0.34 * s, 0.50 * s),
                    QPointF(0.46 * s, 0.62 * s), QPointF(0.54 * s, 0.55 * s), QPointF(0.66 * s, 0.68 * s)}));
                // The plus crosses at (0.82 s, 0.24 s), to the right of the frame, whose edge ends
                // at 0.72 s.
                painter.drawLine(QPointF(0.82 * s, 0.10 * s), QPointF(0.82 * s, 0.38 * s));
                painter.drawLine(QPointF(0.68 * s, 0.24 * s), QPointF(0.96 * s, 0.24 * s));
                break;
            }
        });
}
