/*
 * Paints a city straight into the canvas image, back to front, so each layer covers part of the
 * one before it. Three rows of towers go down first, the depth value rising from 0 at the back to
 * 1 in front and steering colour, tower width, windows and haze. The street comes last because its
 * wet reflection is copied from the pixels the towers have just left in the image. One Rng is
 * passed through the whole sequence, so adding or removing a draw changes what is painted after
 * it.
 */
#include "paint/CityPainter.h"

#include "paint/Canvas.h"
#include "paint/ColourMath.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

using namespace ColourMath;

CityPainter::CityPainter(Canvas &canvas)
    : m_canvas(canvas)
{
}

void CityPainter::paint(Rng &rng)
{
    const double base = m_canvas.horizonY;
    // Rows get lower towards the front, 0.5, 0.42 and then 0.34 of the picture height, so the far
    // towers still show above the near ones.
    skyline(rng, base, m_canvas.h * 0.5, 0.0);
    skyline(rng, base, m_canvas.h * 0.42, 0.5);
    skyline(rng, base + m_canvas.h * 0.01, m_canvas.h * 0.34, 1.0);
    street(rng);
}

void CityPainter::skyline(Rng &rng, double baseY, double maxHeight, double depth)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Sunset counts as night here, so windows are lit and the roof lamps are on at dusk too.
    const bool night = r.time == TimeOfDay::Night || r.time == TimeOfDay::Sunset;
    const bool neon = r.treatment == Treatment::Neon || r.treatment == Treatment::Synthwave;
    // At depth 0 the body is landFar mixed 55% towards the horizon sky; at depth 1 it is pure
    // landNear with no sky in it.
    const QColor body = mix(mix(r.landFar, r.landNear, depth), r.skyHorizon, 0.55 * (1 - depth));
    // Starting up to 30 units left of the picture lets the first tower be cut by the edge.
    double x = -rng.uniform() * 30 * m_canvas.unit;
    while (x < m_canvas.w) {
        const double width = rng.range(18, 48) * m_canvas.unit * (0.7 + 0.6 * depth);
        // The power of 0.7 favours taller towers: a draw of 0.5 becomes about 0.62 before the
        // second factor scales it.
        const double height = maxHeight * std::pow(rng.uniform(), 0.7) * rng.range(0.35, 1.0);
        const double top = baseY - height;
        QColor c = mix(body, body.darker(120), rng.uniform());
        QLinearGradient g(x, 0, x + width, 0);
        const bool fromLeft = r.sun.x() < 0.5;
        g.setColorAt(fromLeft ? 0 : 1, mix(c, r.glowColour, night ? 0.05 : 0.22));
        g.setColorAt(fromLeft ? 1 : 0, c.darker(118));
        p.setBrush(g);
        // The extra 2 pixels carry the wall below the base line, so no gap opens at its foot.
        p.drawRect(QRectF(x, top, width, height + 2));
        // Crowns: a step, a spire or an antenna now and then.
        if (rng.chance(0.3)) {
            p.drawRect(QRectF(x + width * 0.2, top - height * 0.08, width * 0.6, height * 0.08 + 1));
        }
        if (rng.chance(0.2)) {
            QPainterPath spire;
            spire.moveTo(x + width * 0.35, top);
            spire.lineTo(x + width * 0.5, top - height * 0.22);
            spire.lineTo(x + width * 0.65, top);
            spire.closeSubpath();
            p.drawPath(spire);
        }
        if (rng.chance(0.25)) {
            // The pen is on for the mast alone; left on, it would outline the lamp, the windows
            // and the next towers.
            p.setPen(QPen(c, 1.0 * m_canvas.unit));
            p.drawLine(QPointF(x + width * 0.5, top), QPointF(x + width * 0.5, top - height * 0.15));
            p.setPen(Qt::NoPen);
            if (night) {
                p.setBrush(QColor(0xff4040));
                p.drawEllipse(
                    QPointF(x + width * 0.5, top - height * 0.15), 1.3 * m_canvas.unit, 1.3 * m_canvas.unit);
            }
        }
        // Windows: a grid, lit at random at night, glinting with sky by day.
        if (depth > 0.3) {
            // Cells are 4.4 units in the middle row and 5.5 in front. The floor of 2 pixels keeps
            // the grid steps from becoming tiny on small pictures.
            const double cell = std::max(2.0, 5.5 * m_canvas.unit * (0.6 + 0.4 * depth));
            const QColor warm = neon ? mix(r.accent, QColor(0xffffff), 0.3) : QColor(0xffd98a);
            const double litShare = night ? 0.4 : 0.0;
            for (double wy = top + cell; wy < baseY - cell; wy += cell * 1.6) {
                // With a width of 20 and a cell of 5.5, panes start at 3.3 and 11; the next, at
                // 18.7, fails the limit of 14.5, which leaves a margin of wall.
                for (double wx = x + cell * 0.6; wx < x + width - cell; wx += cell * 1.4) {
                    if (rng.chance(litShare)) {
                        p.setBrush(withAlpha(rng.chance(0.15) ? r.accent2 : warm, rng.range(0.55, 0.95)));
                    } else {
                        p.setBrush(withAlpha(night ? c.darker(140) : mix(c, r.skyHorizon, 0.45), 0.8));
                    }
                    p.drawRect(QRectF(wx, wy, cell * 0.7, cell * 0.9));
                }
            }
        }
        // Signs on the front row of a neon city.
        if (neon && depth > 0.9 && rng.chance(0.35)) {
            const QColor sign = rng.chance(0.5) ? r.accent : r.accent2;
            const QRectF rect(
                x + width * 0.15, top + height * rng.range(0.15, 0.5), width * 0.7, height * 0.07);
            // The halo goes down before the sign so that the sign stays crisp. It reaches a full
            // tower width to either side, and towers painted later may cover its right part.
            QRadialGradient glow(rect.center(), width);
            glow.setColorAt(0, withAlpha(sign, 0.45));
            glow.setColorAt(1, withAlpha(sign, 0));
            p.setBrush(glow);
            p.drawEllipse(rect.center(), width, width * 0.6);
            p.setBrush(sign.lighter(130));
            p.drawRoundedRect(rect, 2 * m_canvas.unit, 2 * m_canvas.unit);
        }
        // A negative gap overlaps neighbouring towers. The narrowest tower is 12.6 units and the
        // gap at least -4, so x still moves forward.
        x += width + rng.range(-4, 8) * m_canvas.unit;
    }
    // Haze between layers.
    if (depth < 0.9) {
        // Painted after its own row and before the next, the haze veils the feet of this row while
        // nearer towers stand clear of it.
        QLinearGradient haze(0, baseY - maxHeight * 0.6, 0, baseY);
        haze.setColorAt(0, withAlpha(r.skyHorizon, 0));
        haze.setColorAt(1, withAlpha(r.skyHorizon, 0.35));
        p.fillRect(QRectF(0, baseY - maxHeight * 0.6, m_canvas.w, maxHeight * 0.6), haze);
    }
}

void CityPainter::street(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    const int top = int(m_canvas.horizonY) + int(m_canvas.h * 0.01);
    const int depth = m_canvas.h - top;
    if (depth <= 0)
        return;
    const bool wet
        = r.weather == Weather::Rain || r.time == TimeOfDay::Night || r.treatment == Treatment::Neon;
    QImage reflection;
    // Takes a strip as tall as the street from just above it and flips it. With a height of 1000
    // and top at 600, rows 200 to 599 are copied and row 599 lands on row 600, so the towers meet
    // their reflection at the street's edge.
    if (wet)
        reflection = m_canvas.image.copy(0, top - depth, m_canvas.w, depth).mirrored(false, true);
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, top, 0, m_canvas.h);
    g.setColorAt(0, r.ground.darker(110));
    g.setColorAt(1, r.ground.darker(170));
    p.fillRect(QRectF(0, top, m_canvas.w, depth), g);
    if (wet) {
        p.setOpacity(0.45);
        p.drawImage(QPointF(0, top), reflection);
        // Full opacity has to come back before the light streaks, whose strength is set by their
        // own alpha.
        p.setOpacity(1.0);
    }
    // Street lights or headlight streaks.
    for (int i = 0; i < m_canvas.count(16, 0.5); ++i) {
        const double y = top + rng.uniform() * depth;
        const double x = rng.uniform() * m_canvas.w;
        const double length = rng.range(20, 90) * m_canvas.unit;
        const QColor c = rng.chance(0.5) ? QColor(0xffe0a0) : QColor(0xff5a4a);
        p.setPen(QPen(withAlpha(c, r.time == TimeOfDay::Day ? 0.15 : 0.6), 1.5 * m_canvas.unit, Qt::SolidLine,
            Qt::RoundCap));
        p.drawLine(QPointF(x, y), QPointF(x + length, y));
    }
}
