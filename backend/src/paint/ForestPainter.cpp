/*
 * Paints rows of trees into the canvas image, from the far ones to the near ones. forest() and
 * treeLine() only choose base line, height and depth, and row() does the painting: ground first if
 * asked for, then the trees from left to right, then mist over the lower part. Because a later row
 * paints over an earlier one and its mist, rows have to be called from back to front. The shared
 * Rng drives kind, place and shape of the trees, so an extra draw changes those that follow.
 */
#include "paint/ForestPainter.h"

#include "paint/Canvas.h"
#include "paint/ColourMath.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>

using namespace ColourMath;

ForestPainter::ForestPainter(Canvas &canvas)
    : m_canvas(canvas)
{
}

void ForestPainter::forest(Rng &rng)
{
    const int rows = 5;
    const double top = m_canvas.horizonY;
    for (int i = 0; i < rows; ++i) {
        const double depth = double(i) / (rows - 1);
        // The powers crowd the far rows together and spread the near ones. The middle row, at
        // depth 0.5, stands about 44% of the way down from the horizon and is about 24% of the
        // picture tall; the last has its base on the bottom edge and is 52% tall.
        const double base = top + (m_canvas.h - top) * (0.05 + 0.95 * std::pow(depth, 1.3));
        const double height = m_canvas.h * (0.1 + 0.42 * std::pow(depth, 1.6));
        row(rng, base, height, depth, true);
    }
}

void ForestPainter::treeLine(Rng &rng, double baseY)
{
    // Without ground below, row() leaves out both the ground and the mist, so what is already
    // painted beneath the trees stays visible.
    row(rng, baseY, m_canvas.h * 0.06, 0.25, false);
    row(rng, baseY + m_canvas.h * 0.005, m_canvas.h * 0.08, 0.45, false);
}

void ForestPainter::row(Rng &rng, double baseY, double height, double depth, bool groundBelow)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double haze = 0.7 * (1.0 - depth);
    QColor foliage
        = mix(mix(r.landNear, QColor(0x1f4a2c), r.time == TimeOfDay::Night ? 0.1 : 0.45), r.skyHorizon, haze);
    if (r.wintry)
        foliage = mix(foliage, QColor(0xdfe8f2), 0.15);
    if (r.treatment == Treatment::Fantasy)
        foliage = mix(foliage, r.accent, 0.2);

    if (groundBelow) {
        // The ground starts a tenth of the row height above the base line. Tree feet vary by at
        // most a twentieth, so even the highest foot stands on painted ground.
        QLinearGradient g(0, baseY - height * 0.1, 0, m_canvas.h);
        g.setColorAt(0, foliage);
        g.setColorAt(1, foliage.darker(140));
        p.setBrush(g);
        p.drawRect(QRectF(0, baseY - height * 0.1, m_canvas.w, m_canvas.h - baseY + height * 0.1 + 1));
    }

    // Decided once for a whole row. Winter forces conifers and autumn without winter forces
    // broadleaf trees; otherwise mountains force conifers and other landscapes draw at 60%. The
    // draw is skipped when an earlier condition settles it, so later random values depend on the
    // scene too.
    const bool conifers = r.wintry || (!r.autumn && (r.landscape == Landscape::Mountains || rng.chance(0.6)));
    const double spacing = height * (conifers ? 0.26 : 0.3);
    // Starting left of the picture and running one spacing past the right edge lets crowns hang in
    // from both sides.
    double x = -rng.uniform() * spacing;
    while (x < m_canvas.w + spacing) {
        const double treeHeight = height * rng.range(0.65, 1.15);
        const double foot = baseY + rng.range(-0.05, 0.05) * height;
        QColor c = mix(foliage, foliage.darker(125), rng.uniform());
        if (r.autumn) {
            static const QRgb leaves[] = {0xc8501e, 0xe08a2c, 0xb8321f, 0xd9a43a, 0x9c3b1b};
            // The leaf colour gets its own haze before it is mixed with c, which is already hazed,
            // so autumn rows still fade with distance.
            c = mix(mix(QColor(leaves[rng.integer(0, 4)]), r.skyHorizon, haze), c, 0.25);
            if (r.time == TimeOfDay::Night)
                c = mix(c, r.skyTop, 0.6);
        }
        if (conifers) {
            // Tiers of drooping triangles, narrowing to the top.
            const int tiers = 4 + int(r.detail * 3);
            const double width = treeHeight * rng.range(0.32, 0.42);
            QPainterPath tree;
            // Tiers overlap, and the default odd-even fill would leave holes where two of them
            // cross.
            tree.setFillRule(Qt::WindingFill);
            for (int k = 0; k < tiers; ++k) {
                // With 4 tiers the lowest spans 0 to 0.34 of the tree height and the next starts
                // at 0.21, so they overlap. The top one ends near 0.98 and is 40% as wide as the
                // lowest.
                const double t0 = double(k) / tiers;
                const double bottom = foot - treeHeight * t0 * 0.85;
                const double tip = foot - treeHeight * (t0 + 1.6 / tiers) * 0.85;
                const double half = width * (1.0 - t0 * 0.8) / 2;
                tree.moveTo(x - half, bottom);
                tree.quadTo(x - half * 0.4, bottom - (bottom - tip) * 0.35, x, tip);
                tree.quadTo(x + half * 0.4, bottom - (bottom - tip) * 0.35, x + half, bottom);
                tree.closeSubpath();
            }
            tree.addRect(QRectF(x - width * 0.04, foot - treeHeight * 0.1, width * 0.08, treeHeight * 0.1));
            QLinearGradient lit(x - width / 2, 0, x + width / 2, 0);
            const bool fromLeft = r.sun.x() < 0.5;
            lit.setColorAt(fromLeft ? 0 : 1, mix(c, r.glowColour, 0.12));
            lit.setColorAt(fromLeft ? 1 : 0, c.darker(115));
            p.setBrush(lit);
            p.drawPath(tree);
            if (r.wintry) {
                p.setBrush(withAlpha(QColor(0xf2f6fb), 0.55 * (0.4 + 0.6 * depth)));
                // Repeats the tier arithmetic from above to lay snow just over each lower edge;
                // the two loops have to change together.
                for (int k = 0; k < tiers; ++k) {
                    const double t0 = double(k) / tiers;
                    const double bottom = foot - treeHeight * t0 * 0.85;
                    const double half = width * (1.0 - t0 * 0.8) / 2;
                    p.drawEllipse(QPointF(x, bottom - treeHeight * 0.03), half * 0.7, treeHeight * 0.018);
                }
            }
        } else {
            // A broadleaf tree: a trunk and a cloud of overlapping crowns.
            const double crown = treeHeight * rng.range(0.3, 0.4);
            p.setBrush(mix(c, QColor(0x2a1d14), 0.6));
            // The trunk goes down before the crowns so that the lobes hide its upper end.
            p.drawRect(QRectF(x - crown * 0.07, foot - treeHeight * 0.45, crown * 0.14, treeHeight * 0.45));
            const int lobes = 7 + int(r.detail * 5);
            for (int k = 0; k < lobes; ++k) {
                const double lift = rng.range(0.3, 0.9);
                // The crown is widest at 0.66 of the tree height, with the full spread; it narrows
                // to about 42% at 0.3 and 62% at 0.9.
                const double spread = (1.0 - std::abs(lift - 0.66) * 1.6) * crown;
                const QPointF at(x + rng.range(-0.55, 0.55) * spread, foot - treeHeight * lift);
                const double rad = crown * rng.range(0.4, 0.62);
                QRadialGradient g(at - QPointF(rad * 0.3, rad * 0.4), rad * 1.3);
                g.setColorAt(0, mix(c, r.glowColour, 0.2));
                g.setColorAt(1, c.darker(120));
                p.setBrush(g);
                p.drawEllipse(at, rad, rad * 0.9);
            }
        }
        // The step is at least 0.6 of the spacing, so neighbours may overlap but the loop still
        // advances.
        x += spacing * rng.range(0.6, 1.3);
    }

    // Mist in front of far rows.
    if (depth < 0.9 && groundBelow) {
        // Mist thickens downwards from 60% of the row height above the base line to 20% below it,
        // and the next row then stands in front of it.
        QLinearGradient mist(0, baseY - height * 0.6, 0, baseY + height * 0.2);
        mist.setColorAt(0, withAlpha(r.skyHorizon, 0));
        mist.setColorAt(1, withAlpha(r.skyHorizon, r.weather == Weather::Fog ? 0.6 : 0.28));
        p.fillRect(QRectF(0, baseY - height * 0.6, m_canvas.w, height * 0.8), mist);
    }
}
