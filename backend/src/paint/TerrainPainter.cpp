/*
 * Paints the land or water of a scene straight into the canvas image: mountain ranges, rolling
 * hills, dunes, open sea, breaking waves, a mirroring lake, a flowery meadow and a glowing
 * perspective grid. Methods open their own painter and paint over what is there, so the order of
 * calls decides what covers what. Layered landscapes go from far to near, with every layer filled
 * down past the bottom edge so that a nearer one hides the foot of the one behind. lake() copies
 * pixels from above the horizon, so whatever it should mirror must be painted before it. Colours,
 * light and season come from the canvas's recipe.
 */
#include "paint/TerrainPainter.h"

#include "paint/Canvas.h"
#include "paint/ColourMath.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

using namespace ColourMath;

TerrainPainter::TerrainPainter(Canvas &canvas)
    : m_canvas(canvas)
{
}

// Returns a skyline as y positions from left to right. Since y grows downward, a smaller value is
// a higher summit.
std::vector<double> TerrainPainter::ridgeHeights(
    Rng &rng, double roughness, double amplitude, double base) const
{
    std::vector<double> line = Canvas::ridge(rng, 257, roughness);
    // Lift one or two broad peaks so ranges read as mountains, not noise.
    const double peak = rng.range(0.15, 0.85);
    const double width = rng.range(0.18, 0.4);
    for (size_t i = 0; i < line.size(); ++i) {
        const double t = double(i) / (line.size() - 1);
        // A bell curve that is 1 at the peak and has dropped to about 0.37 one `width` away from
        // it.
        const double bump = std::exp(-std::pow((t - peak) / width, 2.0));
        // Where the ridge sample is 0, the skyline stands 1.05 amplitudes above the base at the
        // peak and 0.45 far away from it, so the range keeps some height along its whole length.
        line[i] = base - amplitude * (0.45 + 0.35 * line[i] + 0.6 * bump);
    }
    return line;
}

// With `fill` the ranges step down the canvas and form the ground themselves; without it they
// share one base line at baseY, as a backdrop for something in front.
void TerrainPainter::mountains(Rng &rng, double baseY, bool fill)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int ranges = fill ? 4 : 3;
    // A wintry scene settles this without asking the generator, so it uses one random number fewer
    // than other scenes.
    const bool snowy = r.wintry || rng.chance(0.55);
    const bool lightSideLeft = r.sun.x() < 0.5;
    for (int i = 0; i < ranges; ++i) {
        // Both counts are above 1, so the division is defined and depth runs from exactly 0 to
        // exactly 1; the test for the nearest range further down relies on that.
        const double depth = double(i) / (ranges - 1); // 0 far, 1 near
        // For example, with baseY 400 and a height of 1000, the four filled ranges have their
        // bases at 400, 550, 700 and 850.
        const double rangeBase = fill ? baseY + (m_canvas.h - baseY) * (depth * 0.75) : baseY;
        const double amplitude = m_canvas.h * (fill ? 0.34 - 0.08 * depth : 0.26 - 0.07 * depth);
        const std::vector<double> top = ridgeHeights(rng, 0.52 + 0.05 * depth, amplitude, rangeBase);
        QPainterPath path;
        path.moveTo(0, m_canvas.h + 1);
        for (size_t k = 0; k < top.size(); ++k)
            path.lineTo(double(k) / (top.size() - 1) * m_canvas.w, top[k]);
        path.lineTo(m_canvas.w, m_canvas.h + 1);
        path.closeSubpath();

        // Far ranges fade into the air (aerial perspective).
        const double haze = fill ? 0.55 * (1.0 - depth) : 0.62 - 0.25 * depth;
        // With `fill` the haze goes from 0.55 to nothing, so the nearest range has its full
        // colour. As a backdrop it goes from 0.62 to 0.37, and even the nearest range stays pale.
        const QColor body = mix(mix(r.landFar, r.landNear, depth), r.skyHorizon, haze);
        // The highest point of this range anchors the gradients and the snow line, so light and
        // snow follow the random skyline and not a fixed height.
        double peakY = m_canvas.h;
        for (double v : top)
            peakY = std::min(peakY, v);
        QLinearGradient g(0, peakY, 0, rangeBase + m_canvas.h * 0.05);
        g.setColorAt(0, mix(body, r.glowColour, 0.18));
        g.setColorAt(1, mix(body, r.skyHorizon, 0.12).darker(112));
        p.setBrush(g);
        p.drawPath(path);

        // The sunlit flank of each slope: a sideways gradient clipped to the range.
        p.save();
        // The clip holds the side light, the spurs and the snow inside this range. It has to be
        // undone before the mist, which spreads over the full width.
        p.setClipPath(path);
        QLinearGradient side(lightSideLeft ? 0 : m_canvas.w, 0, lightSideLeft ? m_canvas.w : 0, 0);
        side.setColorAt(0, withAlpha(r.glowColour, 0.16));
        side.setColorAt(1, withAlpha(QColor(0, 0, 0), 0.12));
        p.fillRect(QRectF(0, peakY, m_canvas.w, m_canvas.h), side);
        // Spurs: lower ridges inside the range, each a little darker, give it folds and depth.
        for (int spur = 0; spur < 2; ++spur) {
            const std::vector<double> fold = Canvas::ridge(rng, 129, 0.55);
            // On its centre line, with a fold sample of 0, the first spur lies 0.3 amplitudes
            // below the skyline and the second 0.55. Away from the centre it sinks by up to 0.6
            // more, so it reads as a single shoulder.
            const double drop = amplitude * (0.3 + 0.25 * spur);
            const double centre = rng.range(0.1, 0.9);
            const double reach = rng.range(0.2, 0.45);
            QPainterPath spurPath;
            spurPath.moveTo(0, m_canvas.h + 1);
            for (size_t k = 0; k < fold.size(); ++k) {
                const double t = double(k) / (fold.size() - 1);
                // The fold has fewer samples than the skyline, so its position is mapped onto the
                // skyline's index; 129 against 257 samples means every second one.
                const size_t at = size_t(t * (top.size() - 1));
                const double lift = std::exp(-std::pow((t - centre) / reach, 2.0));
                const double y = top[at] + drop + amplitude * (0.35 * fold[k] + 0.6 * (1.0 - lift));
                // Taking the larger y keeps the spur from rising above the skyline when the fold
                // sample is strongly negative.
                spurPath.lineTo(t * m_canvas.w, std::max(top[at], y));
            }
            spurPath.lineTo(m_canvas.w, m_canvas.h + 1);
            spurPath.closeSubpath();
            QLinearGradient sg(0, peakY + drop, 0, rangeBase + amplitude * 0.2);
            sg.setColorAt(0, withAlpha(mix(body, r.glowColour, 0.1), 0.55));
            sg.setColorAt(1, withAlpha(body.darker(125), 0.55));
            p.setBrush(sg);
            p.drawPath(spurPath);
        }

        // The nearest range, with depth 1, stays bare even in a snowy scene.
        if (snowy && depth < 0.99) {
            // The line is measured down from this range's own summit, so each snowy range gets a
            // cap whatever its height.
            const double snowLine = peakY + amplitude * rng.range(0.25, 0.45);
            QPainterPath snow;
            std::vector<double> edge = Canvas::ridge(rng, 257, 0.6);
            snow.moveTo(0, top[0]);
            for (size_t k = 0; k < top.size(); ++k)
                snow.lineTo(double(k) / (top.size() - 1) * m_canvas.w, top[k]);
            // The outline returns from right to left to close the shape. The index is unsigned, so
            // it is tested before it is lowered; a plain `k >= 0` would not end.
            for (size_t k = top.size(); k-- > 0;) {
                // Where the skyline is already below the snow line, the lower edge falls on the
                // skyline and the snow has no thickness. With the line at 350, a summit at 300
                // gets 50 of snow and a saddle at 400 gets none.
                const double y = std::max(top[k], snowLine + edge[k] * amplitude * 0.12);
                snow.lineTo(double(k) / (top.size() - 1) * m_canvas.w, y);
            }
            snow.closeSubpath();
            QColor snowColour = mix(QColor(0xf4f7ff), r.skyHorizon, 0.25 + 0.3 * haze);
            if (r.time == TimeOfDay::Sunset || r.time == TimeOfDay::Dawn)
                snowColour = mix(snowColour, r.glowColour, 0.3);
            // At night the snow is pulled more than halfway to the sky's colour; otherwise it
            // would glow against the dark slopes.
            if (r.time == TimeOfDay::Night)
                snowColour = mix(snowColour, r.skyMiddle, 0.55);
            p.setBrush(withAlpha(snowColour, 0.85));
            p.drawPath(snow);
        }
        p.restore();

        // Mist settles in the valley in front of every range but the nearest.
        if (i < ranges - 1) {
            // The veil thickens from nothing at half the amplitude to its full strength at the
            // base. The next range is painted over it, so mist stays only in the valley between
            // the two.
            const double mistTop = rangeBase - amplitude * 0.5;
            QLinearGradient mist(0, mistTop, 0, rangeBase + 2);
            mist.setColorAt(0, withAlpha(r.skyHorizon, 0));
            mist.setColorAt(1, withAlpha(r.skyHorizon, r.weather == Weather::Fog ? 0.7 : 0.4));
            p.fillRect(QRectF(0, mistTop, m_canvas.w, rangeBase - mistTop + 2), mist);
        }
    }
}

void TerrainPainter::hills(Rng &rng, int layers)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor grass = r.wintry ? r.ground : mix(r.ground, QColor(0x6fa544), 0.25);
    for (int i = 0; i < layers; ++i) {
        // A single layer counts as the nearest one; the general formula would divide zero by zero.
        const double depth = layers == 1 ? 1.0 : double(i) / (layers - 1);
        // With the horizon at 500, a height of 1000 and three layers, the bases are 500, 637.5 and
        // 775.
        const double base = m_canvas.horizonY + (m_canvas.h - m_canvas.horizonY) * depth * 0.55;
        const double amplitude = m_canvas.h * rng.range(0.03, 0.07);
        const double phase = rng.range(0, 6.283);
        // The number of main waves across the picture, as 6.283 is a full turn.
        const double frequency = rng.range(1.0, 2.4);
        QPainterPath path;
        path.moveTo(0, m_canvas.h + 1);
        const int steps = 96;
        for (int k = 0; k <= steps; ++k) {
            const double t = double(k) / steps;
            // The second sine runs at a little over twice the rate of the first, so neighbouring
            // hills differ. Together they place the crest between 0.25 amplitudes below the base
            // and 1.45 above it, just under the 1.5 at which the gradient starts.
            const double y = base
                - amplitude
                    * (std::sin(t * frequency * 6.283 + phase) * 0.6
                        + std::sin(t * frequency * 13.1 + phase * 1.7) * 0.25 + 0.6);
            path.lineTo(t * m_canvas.w, y);
        }
        path.lineTo(m_canvas.w, m_canvas.h + 1);
        path.closeSubpath();
        // Far layers lean toward the land colour and the horizon's haze, and the nearest one is
        // plain grass, or plain ground when wintry.
        const QColor body = mix(mix(r.landFar, grass, 0.4 + 0.6 * depth), r.skyHorizon, 0.45 * (1 - depth));
        QLinearGradient g(0, base - amplitude * 1.5, 0, m_canvas.h);
        g.setColorAt(0, mix(body, r.glowColour, 0.25));
        g.setColorAt(0.4, body);
        g.setColorAt(1, body.darker(135));
        p.setBrush(g);
        p.drawPath(path);
    }
}

void TerrainPainter::dunes(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int layers = 4;
    const bool lightLeft = r.sun.x() < 0.5;
    for (int i = 0; i < layers; ++i) {
        const double depth = double(i) / (layers - 1);
        const double base = m_canvas.horizonY + (m_canvas.h - m_canvas.horizonY) * depth * 0.7;
        // Near dunes are taller as well as lower in the picture: the amplitude grows from 0.03 to
        // 0.08 of the height.
        const double amplitude = m_canvas.h * (0.03 + 0.05 * depth);
        const double phase = rng.range(0, 6.283);
        const double frequency = rng.range(0.6, 1.4);
        std::vector<QPointF> crest;
        const int steps = 128;
        for (int k = 0; k <= steps; ++k) {
            const double t = double(k) / steps;
            // A skewed wave: dunes rise gently on the windward side and drop sharply.
            const double s = std::sin(t * frequency * 6.283 + phase);
            // The second sine has exactly twice the rate and shares the phase, so it steepens the
            // same side of every dune. The crest stays between 0.05 amplitudes below the base and
            // about 1.25 above, inside the range of the gradient and the shading.
            const double y
                = base - amplitude * (0.6 + 0.5 * s + 0.25 * std::sin(2 * (t * frequency * 6.283 + phase)));
            crest.emplace_back(t * m_canvas.w, y);
        }
        QPainterPath body;
        body.moveTo(0, m_canvas.h + 1);
        for (const QPointF &pt : crest)
            body.lineTo(pt);
        body.lineTo(m_canvas.w, m_canvas.h + 1);
        body.closeSubpath();
        const QColor sand = mix(mix(r.landFar, r.ground, 0.3 + 0.7 * depth), r.skyHorizon, 0.4 * (1 - depth));
        QLinearGradient g(0, base - amplitude * 1.4, 0, m_canvas.h);
        g.setColorAt(0, mix(sand, r.glowColour, 0.3));
        g.setColorAt(1, sand.darker(125));
        p.setBrush(g);
        p.drawPath(body);

        // The crest catches the light; the face behind it falls into shade.
        QPainterPath crestLine;
        crestLine.moveTo(crest.front());
        for (const QPointF &pt : crest)
            crestLine.lineTo(pt);
        // An open path would still be filled if a brush were set, so the brush is cleared for the
        // line. The pen is cleared again afterwards, or the next layer's body would be outlined.
        p.setBrush(Qt::NoBrush);
        p.setPen(
            QPen(withAlpha(mix(sand, QColor(0xfff3dc), 0.6), 0.55), (0.8 + 1.4 * depth) * m_canvas.unit));
        p.drawPath(crestLine);
        p.setPen(Qt::NoPen);
        // The gradient begins, fully clear, on the side the sun is on and darkens toward the
        // other. The clip keeps it off the sky and the dunes behind.
        QLinearGradient shade(lightLeft ? 0 : m_canvas.w, 0, lightLeft ? m_canvas.w : 0, 0);
        shade.setColorAt(0, withAlpha(QColor(0, 0, 0), 0));
        shade.setColorAt(1, withAlpha(mix(r.skyMiddle, QColor(0x3a1f14), 0.6), 0.4));
        p.save();
        p.setClipPath(body);
        p.fillRect(QRectF(0, base - amplitude * 2, m_canvas.w, m_canvas.h), shade);
        p.restore();
    }
}

// The water goes down first, then swell, then glitter, then perhaps a beach, so the light lies on
// the waves and the sand hides both.
void TerrainPainter::sea(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    const double top = m_canvas.horizonY;
    QLinearGradient g(0, top, 0, m_canvas.h);
    g.setColorAt(0, mix(r.skyHorizon, r.water, 0.45));
    g.setColorAt(0.35, mix(r.skyMiddle, r.water, 0.65));
    g.setColorAt(1, r.water.darker(150));
    p.fillRect(QRectF(0, top, m_canvas.w, m_canvas.h - top), g);

    // Swell lines, closer together toward the horizon.
    const int lines = m_canvas.count(260, 0.7);
    for (int i = 0; i < lines; ++i) {
        // t is 0 at the horizon and 1 at the bottom edge. The power favours small values: a draw
        // of 0.5 gives about 0.29. The same t sets length, thickness and opacity, so strokes grow
        // as they come nearer.
        const double t = std::pow(rng.uniform(), 1.8);
        const double y = top + t * (m_canvas.h - top);
        const double length = (8 + 70 * t) * m_canvas.unit * rng.range(0.5, 1.5);
        const double x = rng.uniform() * m_canvas.w;
        const bool light = rng.chance(0.55);
        const QColor c = light ? mix(r.skyHorizon, QColor(0xffffff), 0.3) : r.water.darker(140);
        p.setPen(QPen(
            withAlpha(c, 0.12 + 0.25 * t), (0.6 + 2.2 * t) * m_canvas.unit, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x - length / 2, y), QPointF(x + length / 2, y));
    }

    // The sun's (or moon's) glitter path.
    if (r.sunVisible || r.treatment == Treatment::Synthwave) {
        // The synthwave treatment puts its path in the middle of the picture, whatever the
        // recipe's sun position.
        const double sx = r.treatment == Treatment::Synthwave ? 0.5 * m_canvas.w : r.sun.x() * m_canvas.w;
        const int glints = m_canvas.count(220, 0.6);
        for (int i = 0; i < glints; ++i) {
            const double t = std::pow(rng.uniform(), 1.3);
            const double y = top + t * (m_canvas.h - top);
            // The path fans out from 3 percent of the width at the horizon to 28 percent at the
            // viewer; the Gaussian offset keeps most glints near its middle.
            const double spread = (0.03 + 0.25 * t) * m_canvas.w;
            const double x = sx + rng.gaussian() * spread * 0.45;
            const double length = (4 + 30 * t) * m_canvas.unit * rng.range(0.4, 1.4);
            p.setPen(
                QPen(withAlpha(mix(r.sunColour, r.glowColour, 0.3), rng.range(0.25, 0.75) * (1 - 0.4 * t)),
                    (0.6 + 1.6 * t) * m_canvas.unit, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(x - length / 2, y), QPointF(x + length / 2, y));
        }
    }

    // Now and then a beach in front.
    if (rng.chance(0.45)) {
        const double shore = m_canvas.h * rng.range(0.84, 0.92);
        const double phase = rng.range(0, 6.283);
        QPainterPath sand;
        // The foam has its own open path. Stroking the closed sand shape would also draw a white
        // line along the sides and the bottom.
        QPainterPath foam;
        sand.moveTo(0, m_canvas.h + 1);
        for (int k = 0; k <= 64; ++k) {
            const double t = k / 64.0;
            // The last term tilts the shore by 0.04 of the height, higher on the left, and the
            // sine moves it by 0.02 either way.
            const double y
                = shore + std::sin(t * 5 + phase) * m_canvas.h * 0.02 + (t - 0.5) * m_canvas.h * 0.04;
            sand.lineTo(t * m_canvas.w, y);
            if (k == 0)
                foam.moveTo(t * m_canvas.w, y);
            else
                foam.lineTo(t * m_canvas.w, y);
        }
        sand.lineTo(m_canvas.w, m_canvas.h + 1);
        sand.closeSubpath();
        const QColor sandColour = mix(QColor(0xe6c89a), r.glowColour, 0.25);
        QLinearGradient sg(0, shore - m_canvas.h * 0.03, 0, m_canvas.h);
        // A share of water colour at the upper edge makes the sand look wet; it is dry from 30
        // percent down.
        sg.setColorAt(0, mix(sandColour, r.water, 0.35));
        sg.setColorAt(0.3, r.time == TimeOfDay::Night ? sandColour.darker(260) : sandColour);
        sg.setColorAt(1, (r.time == TimeOfDay::Night ? sandColour.darker(300) : sandColour.darker(115)));
        // The pen still holds the last stroke from the water and would outline the sand.
        p.setPen(Qt::NoPen);
        p.setBrush(sg);
        p.drawPath(sand);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withAlpha(QColor(0xffffff), r.time == TimeOfDay::Night ? 0.25 : 0.7),
            2.2 * m_canvas.unit, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(foam);
    }
}

void TerrainPainter::rollingWaves(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    const int bands = 4;
    for (int i = 0; i < bands; ++i) {
        const double depth = double(i + 1) / bands;
        // The four bases lie about 36, 58, 79 and 100 percent of the way from the horizon to the
        // bottom. The last one is on the bottom edge, so the nearest wave shows only the part
        // above its base.
        const double base = m_canvas.horizonY + (m_canvas.h - m_canvas.horizonY) * (0.15 + 0.85 * depth);
        const double amplitude = m_canvas.h * (0.03 + 0.09 * depth);
        const double wavelength = m_canvas.w * rng.range(0.28, 0.45) * (0.6 + 0.6 * depth);
        const double phase = rng.range(0, 1);
        // Each crest rises slowly and falls steeply, its tip pushed forward: a breaking wave.
        auto crestY = [&](double x) {
            double t = x / wavelength + phase;
            // Keeps the fractional part, which is the position within one wave from 0 to 1.
            t -= std::floor(t);
            // The height climbs to 1 at t = 0.7 and is back to 0 at 1. At 0.35 it is still only
            // about 0.29, while at 0.85 it is 0.66, so the back is long and hollow and the front
            // stays high before it drops.
            const double rise = t < 0.7 ? std::pow(t / 0.7, 1.8) : std::pow((1.0 - t) / 0.3, 0.6);
            return base - amplitude * rise;
        };
        QPainterPath body;
        body.moveTo(0, m_canvas.h + 1);
        QPainterPath crest;
        for (int k = 0; k <= 240; ++k) {
            const double x = k / 240.0 * m_canvas.w;
            body.lineTo(x, crestY(x));
            if (k == 0)
                crest.moveTo(x, crestY(x));
            else
                crest.lineTo(x, crestY(x));
        }
        body.lineTo(m_canvas.w, m_canvas.h + 1);
        body.closeSubpath();
        const QColor deep = mix(r.water, QColor(0x0b2a4a), 0.35 + 0.3 * depth);
        QLinearGradient g(0, base - amplitude, 0, base + amplitude);
        g.setColorAt(0, mix(deep, r.skyHorizon, 0.35));
        g.setColorAt(1, deep.darker(130));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(body);
        // Foam along the crest, and spray where it breaks.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withAlpha(QColor(0xf4f8fb), 0.85), (1.0 + 2.5 * depth) * m_canvas.unit, Qt::SolidLine,
            Qt::RoundCap));
        p.drawPath(crest);
        p.setPen(Qt::NoPen);
        // The start simplifies to (0.7 - phase) wavelengths, which is where crestY() peaks.
        // Stepping by whole wavelengths puts the spray on the crests; a change to the 0.7 in
        // crestY() must be made here too.
        for (double x = (1.0 - phase + 0.7) * wavelength - wavelength; x < m_canvas.w + wavelength;
             x += wavelength) {
            for (int k = 0; k < int(10 + 20 * r.detail); ++k) {
                const double fx = x + rng.gaussian() * wavelength * 0.04;
                // The position is clamped only to look up the crest's height; drops beyond the
                // sides are still drawn at their own x. They rise up to 0.3 amplitudes above the
                // crest.
                const double fy
                    = crestY(std::clamp(fx, 0.0, double(m_canvas.w))) - rng.uniform() * amplitude * 0.3;
                const double s = rng.range(0.6, 2.2) * m_canvas.unit * (0.5 + depth);
                p.setBrush(withAlpha(QColor(0xffffff), rng.range(0.5, 0.9)));
                p.drawEllipse(QPointF(fx, fy), s, s);
            }
        }
    }
}

void TerrainPainter::lake(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    // Whole pixels are needed because the horizon becomes a row for copying the image.
    const int top = int(m_canvas.horizonY);
    const int depth = m_canvas.h - top;
    if (depth <= 0)
        return;
    // Mirror the band above the horizon, then tint it with the water's colour.
    const int band = std::min(top, depth);
    // The copy is taken before the painter opens, so the mirror shows the scene without any water
    // on it. The band is as high as the sky or the lake, whichever is smaller: in a height of
    // 1000, a horizon at 400 mirrors all 400 rows and leaves the lowest 200 without a reflection,
    // while one at 700 mirrors the 300 rows just above it.
    QImage reflection = m_canvas.image.copy(0, top - band, m_canvas.w, band).mirrored(false, true);
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    // An opaque base is needed under the reflection, which is partly transparent and may end
    // before the bottom edge.
    p.fillRect(QRectF(0, top, m_canvas.w, depth), mix(r.water, r.skyHorizon, 0.3));
    p.setOpacity(0.82);
    p.drawImage(QPointF(0, top), reflection);
    // Without this reset the tint, ripples and shore line would be weakened as well.
    p.setOpacity(1.0);
    QLinearGradient g(0, top, 0, m_canvas.h);
    g.setColorAt(0, withAlpha(r.water, 0.15));
    g.setColorAt(1, withAlpha(r.water.darker(160), 0.75));
    p.fillRect(QRectF(0, top, m_canvas.w, depth), g);
    // Ripples break the mirror.
    const int ripples = m_canvas.count(200, 0.7);
    for (int i = 0; i < ripples; ++i) {
        const double t = std::pow(rng.uniform(), 1.5);
        // Starting 2 pixels down keeps the ripples clear of the bright line drawn along the shore.
        const double y = top + 2 + t * (depth - 2);
        const double x = rng.uniform() * m_canvas.w;
        const double length = (10 + 80 * t) * m_canvas.unit * rng.range(0.5, 1.3);
        p.setPen(
            QPen(withAlpha(rng.chance(0.5) ? r.skyHorizon.lighter(115) : r.water.darker(130), 0.1 + 0.2 * t),
                (0.5 + 1.5 * t) * m_canvas.unit));
        p.drawLine(QPointF(x - length / 2, y), QPointF(x + length / 2, y));
    }
    // A bright seam where water meets the shore.
    p.setPen(QPen(withAlpha(r.skyHorizon.lighter(120), 0.35), 1.2 * m_canvas.unit));
    // The half pixel centres the line on the first row of water. It comes last so that the tint
    // and ripples do not dull it.
    p.drawLine(QPointF(0, top + 0.5), QPointF(m_canvas.w, top + 0.5));
}

void TerrainPainter::flowers(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    // Nothing grows in a wintry scene, and no random numbers are used up either.
    if (r.wintry)
        return;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    // The meadow fills the lowest 28 percent of the picture, wherever the horizon is.
    const double top = m_canvas.h * 0.72;
    // Grass blades first, then blossoms over them; both grow toward the viewer.
    const int blades = m_canvas.count(900, 0.8);
    const QColor grass = mix(r.ground, QColor(0x2f6b2a), 0.4);
    for (int i = 0; i < blades; ++i) {
        const double t = rng.uniform();
        // The roots sit 4 units lower than the blade's place in the meadow. Length goes from 3
        // units at the back to 21 at the front, and the lean is at most 0.4 of it.
        const double y = top + t * (m_canvas.h - top) + 4 * m_canvas.unit;
        const double x = rng.uniform() * m_canvas.w;
        const double length = (3 + 18 * t) * m_canvas.unit;
        const double lean = rng.range(-0.4, 0.4) * length;
        p.setPen(QPen(withAlpha(rng.chance(0.5) ? grass.lighter(125) : grass.darker(125), 0.8),
            (0.4 + 1.0 * t) * m_canvas.unit, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, y), QPointF(x + lean, y - length));
    }
    p.setPen(Qt::NoPen);
    // A prompt that names flowers gets a denser meadow.
    const int blooms = m_canvas.count(r.promptBlossoms > 0 ? 700 : 380, 0.9);
    const bool night = r.time == TimeOfDay::Night;
    for (int i = 0; i < blooms; ++i) {
        // A power below 1 favours the foreground: a draw of 0.5 gives about 0.57.
        const double t = std::pow(rng.uniform(), 0.8);
        const double y = top + t * (m_canvas.h - top);
        const double x = rng.uniform() * m_canvas.w;
        const double size = (0.8 + 4.5 * t) * m_canvas.unit;
        // Mostly the flowers the prompt named, with a few others among them.
        const int pool = r.promptBlossoms > 0 && rng.chance(0.8) ? r.promptBlossoms : int(r.blossoms.size());
        // The named colours come first in the list, so limiting the index picks from them. With 2
        // named out of 7, four blooms in five use index 0 or 1, and the rest draw from all 7. The
        // list must hold at least one colour, and promptBlossoms must not exceed its length.
        QColor c = r.blossoms[rng.integer(0, pool - 1)];
        if (night)
            c = mix(c, r.skyMiddle, 0.55);
        for (int petal = 0; petal < 5; ++petal) {
            // 1.2566 is a fifth of a full turn; adding t rotates the flowers differently. The
            // vertical offsets and radii are smaller, so blooms look tilted away from the viewer.
            const double a = petal * 1.2566 + t;
            p.setBrush(withAlpha(c, 0.9));
            p.drawEllipse(QPointF(x + std::cos(a) * size * 0.6, y + std::sin(a) * size * 0.45), size * 0.55,
                size * 0.42);
        }
        p.setBrush(withAlpha(QColor(0xffe066), 0.9));
        p.drawEllipse(QPointF(x, y), size * 0.3, size * 0.25);
    }
}

void TerrainPainter::gridFloor()
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    const double top = m_canvas.horizonY;
    QLinearGradient g(0, top, 0, m_canvas.h);
    g.setColorAt(0, r.landFar);
    g.setColorAt(1, r.ground);
    p.fillRect(QRectF(0, top, m_canvas.w, m_canvas.h - top), g);
    const QColor line = r.accent2;
    const double vanishX = m_canvas.w * 0.5;
    for (int i = -24; i <= 24; ++i) {
        // The rays are 0.004 of the width apart at the horizon and 0.09 at the bottom, so they
        // seem to meet just beyond the horizon. Ray 10 starts at 0.54 of the width and ends at
        // 1.4, outside the picture; such rays fill the lower corners.
        const double bottomX = vanishX + i * m_canvas.w * 0.09;
        p.setPen(QPen(withAlpha(line, 0.75), 1.4 * m_canvas.unit));
        p.drawLine(QPointF(vanishX + i * m_canvas.w * 0.004, top), QPointF(bottomX, m_canvas.h));
    }
    for (int k = 1; k < 40; ++k) {
        // The power packs the cross lines toward the horizon: the twentieth of the 40 steps is
        // only about 22 percent of the way down.
        const double y = top + (m_canvas.h - top) * std::pow(k / 40.0, 2.2) * 1.02;
        if (y > m_canvas.h)
            break;
        // Opacity rises from 0.3 at the horizon to 0.8 at the bottom, so the crowded far lines do
        // not merge into a solid bar.
        p.setPen(QPen(withAlpha(line, 0.3 + 0.5 * (y - top) / (m_canvas.h - top)), 1.4 * m_canvas.unit));
        p.drawLine(QPointF(0, y), QPointF(m_canvas.w, y));
    }
    // The haze goes over the lines and hides the dense strip where they converge. It begins 2
    // pixels above the horizon, which also softens the hard edge of the floor.
    QLinearGradient haze(0, top - 2, 0, top + (m_canvas.h - top) * 0.25);
    haze.setColorAt(0, withAlpha(r.skyHorizon, 0.8));
    haze.setColorAt(1, withAlpha(r.skyHorizon, 0));
    p.fillRect(QRectF(0, top - 2, m_canvas.w, (m_canvas.h - top) * 0.25 + 2), haze);
}
