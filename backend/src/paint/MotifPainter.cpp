/*
 * Paints single things, from a castle to a window frame, straight onto the shared picture
 * m_canvas.image with QPainter. Colours come from m_canvas.recipe, so each thing takes on the hour
 * and land of its scene, while shapes and places vary through the caller's Rng. Coordinates are
 * pixels with y growing downwards, so heights are subtracted from a foot or base line. Within a
 * method parts go from back to front, and later shapes hide earlier ones. Some methods return a
 * count or a place, which lets the caller know how many were painted or where something else can
 * stand.
 */
#include "paint/MotifPainter.h"

#include "paint/Canvas.h"
#include "paint/ColourMath.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

using namespace ColourMath;

MotifPainter::MotifPainter(Canvas &canvas)
    : m_canvas(canvas)
{
}

// Builds the castle outwards from `foot`, the middle of the rock's flat top. Widths are multiples
// of unitW, which is 0.18 of the height, so the whole castle scales with `height`. The rock comes
// first, then the towers, then the curtain wall, which hides the lower part of the towers behind
// it.
void MotifPainter::castle(Rng &rng, QPointF foot, double height)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Stone starts from a fixed grey with some of the far land in it. Night pulls it towards the
    // sky, and the other hours apart from plain day give it a little glow and darken it. The roof
    // is mixed from the finished stone, so it must be worked out after these steps.
    QColor stone = mix(QColor(0xa39a8c), r.landFar, 0.3);
    if (r.time == TimeOfDay::Night)
        stone = mix(stone, r.skyTop, 0.6);
    else if (r.time != TimeOfDay::Day)
        stone = mix(stone, r.glowColour, 0.2).darker(115);
    const QColor roof = mix(mix(QColor(0x4a5a8a), r.accent, 0.4), stone, 0.25);
    const bool night = r.time == TimeOfDay::Night;
    const double unitW = height * 0.18;
    // The rock it stands on.
    QPainterPath rock;
    rock.moveTo(foot.x() - unitW * 5, foot.y() + height * 0.25);
    rock.quadTo(foot.x() - unitW * 3, foot.y() - height * 0.02, foot.x() - unitW * 2.5, foot.y());
    rock.lineTo(foot.x() + unitW * 2.5, foot.y());
    rock.quadTo(
        foot.x() + unitW * 3.5, foot.y() + height * 0.02, foot.x() + unitW * 5, foot.y() + height * 0.25);
    rock.closeSubpath();
    p.setBrush(stone.darker(140));
    p.drawPath(rock);

    const int towers = rng.integer(3, 5);
    for (int i = 0; i < towers; ++i) {
        // t runs from 0 at the left tower to 1 at the right one, and the test keeps a single tower
        // from dividing by zero. The spread of 4.4 units matches the width of the curtain wall, so
        // the outer towers stand centred on its ends.
        const double t = towers == 1 ? 0.5 : double(i) / (towers - 1);
        const double cx = foot.x() + (t - 0.5) * unitW * 4.4;
        // The tower at index towers / 2 gets the full height and the others 0.55 to 0.8 of it.
        // With four towers that is index 2, where t is 0.67, so the tallest stands about 0.73
        // units right of the middle.
        const double th = height * (i == towers / 2 ? 1.0 : rng.range(0.55, 0.8));
        const double tw = unitW * (i == towers / 2 ? 0.9 : rng.range(0.55, 0.75));
        QLinearGradient g(cx - tw / 2, 0, cx + tw / 2, 0);
        g.setColorAt(0, mix(stone, r.glowColour, 0.15));
        g.setColorAt(1, stone.darker(125));
        p.setBrush(g);
        // The extra pixel runs the tower into the rock, so no background shows through along the
        // antialiased foot.
        p.drawRect(QRectF(cx - tw / 2, foot.y() - th, tw, th + 1));
        QPainterPath cone;
        cone.moveTo(cx - tw * 0.62, foot.y() - th);
        cone.lineTo(cx, foot.y() - th - tw * 1.3);
        cone.lineTo(cx + tw * 0.62, foot.y() - th);
        cone.closeSubpath();
        p.setBrush(roof);
        p.drawPath(cone);
        // Windows, lit at night.
        p.setBrush(night ? QColor(0xffd27a) : stone.darker(170));
        // Window tops sit at a quarter, half and three quarters of the tower's height. The wall
        // drawn later reaches 0.35 of the castle's height, so on the tallest tower the lowest
        // window, between 0.17 and 0.25, ends up behind it.
        for (int k = 1; k <= 3; ++k) {
            const double wy = foot.y() - th * (0.25 * k);
            p.drawRoundedRect(QRectF(cx - tw * 0.09, wy, tw * 0.18, th * 0.08), tw * 0.09, tw * 0.09);
        }
    }
    // The curtain wall with battlements.
    const double wallH = height * 0.35;
    p.setBrush(stone.darker(112));
    p.drawRect(QRectF(foot.x() - unitW * 2.2, foot.y() - wallH, unitW * 4.4, wallH + 1));
    const double merlon = unitW * 0.22;
    // Stepping by two merlon widths leaves gaps as wide as the merlons. With a merlon of 0.22
    // units, the 4.4 unit wall has room for about ten.
    for (double x = foot.x() - unitW * 2.2; x < foot.x() + unitW * 2.2; x += merlon * 2)
        p.drawRect(QRectF(x, foot.y() - wallH - merlon, merlon, merlon + 1));
    p.setBrush(night ? QColor(0xffc861) : stone.darker(180));
    p.drawRoundedRect(QRectF(foot.x() - unitW * 0.3, foot.y() - wallH * 0.55, unitW * 0.6, wallH * 0.55 + 1),
        unitW * 0.3, unitW * 0.3);
}

// Paints rocks, beam, tower and lantern in that order, with `foot` at the middle of the tower's
// base. The cap's tip reaches 1.06 of `height`, so leave a little room above when placing it.
void MotifPainter::lighthouse(Rng &rng, QPointF foot, double height)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const bool dark = r.time == TimeOfDay::Night || r.time == TimeOfDay::Sunset;
    const double base = height * 0.16;
    const double topWidth = height * 0.1;
    // Rocks.
    p.setBrush(r.landNear.darker(dark ? 160 : 120));
    for (int i = 0; i < 7; ++i) {
        p.drawEllipse(QPointF(foot.x() + rng.range(-1.6, 1.6) * base, foot.y() + rng.range(-0.1, 0.3) * base),
            base * rng.range(0.6, 1.3), base * rng.range(0.35, 0.6));
    }
    // The beam, before the tower so the tower sits in front of it.
    const QPointF lamp(foot.x(), foot.y() - height * 0.93);
    // The beam shows at night, at sunset or in fog at any hour. The side it points to is drawn
    // from rng only in this branch, so scenes without a beam use one random value fewer.
    if (dark || r.weather == Weather::Fog) {
        const bool right = rng.chance(0.5);
        QPainterPath beam;
        beam.moveTo(lamp);
        beam.lineTo(lamp + QPointF((right ? 1 : -1) * m_canvas.w * 0.9, -height * 0.25));
        beam.lineTo(lamp + QPointF((right ? 1 : -1) * m_canvas.w * 0.9, height * 0.3));
        beam.closeSubpath();
        // The gradient runs level from the lamp to the beam's far end and reaches zero alpha
        // there, so the beam fades out instead of ending in a hard edge.
        QLinearGradient g(lamp, lamp + QPointF((right ? 1 : -1) * m_canvas.w * 0.9, 0));
        g.setColorAt(0, withAlpha(QColor(0xfff2c4), 0.55));
        g.setColorAt(1, withAlpha(QColor(0xfff2c4), 0));
        p.setBrush(g);
        p.drawPath(beam);
        QRadialGradient halo(lamp, height * 0.2);
        halo.setColorAt(0, withAlpha(QColor(0xfff6d6), 0.9));
        halo.setColorAt(1, withAlpha(QColor(0xfff6d6), 0));
        p.setBrush(halo);
        p.drawEllipse(lamp, height * 0.2, height * 0.2);
    }
    // The tapered tower with bands.
    QPainterPath tower;
    tower.moveTo(foot.x() - base / 2, foot.y());
    tower.lineTo(foot.x() - topWidth / 2, foot.y() - height * 0.85);
    tower.lineTo(foot.x() + topWidth / 2, foot.y() - height * 0.85);
    tower.lineTo(foot.x() + base / 2, foot.y());
    tower.closeSubpath();
    const QColor white = dark ? mix(QColor(0xeeeeee), r.skyMiddle, 0.5) : QColor(0xf4f1ea);
    const QColor red = dark ? mix(QColor(0xc0392b), r.skyMiddle, 0.5) : QColor(0xc0392b);
    p.setBrush(white);
    p.drawPath(tower);
    p.save();
    // The bands and the shading are plain rectangles wider than the tower, and this clip trims
    // them to its taper. The restore below must come before the lantern room, which lies above the
    // clipped outline and would otherwise vanish.
    p.setClipPath(tower);
    p.setBrush(red);
    for (int band = 0; band < 4; ++band) {
        // y is the lower edge of a band. The four start at about 0.05, 0.26, 0.48 and 0.69 of the
        // height, and each is 0.1 tall, so white shows between them.
        const double y = foot.y() - height * 0.85 * (band * 0.25 + 0.06);
        p.drawRect(QRectF(foot.x() - base, y - height * 0.1, base * 2, height * 0.1));
    }
    QLinearGradient shade(foot.x() - base / 2, 0, foot.x() + base / 2, 0);
    shade.setColorAt(0, withAlpha(QColor(0, 0, 0), 0));
    shade.setColorAt(1, withAlpha(QColor(0, 0, 0), 0.3));
    p.setBrush(shade);
    p.drawRect(QRectF(foot.x() - base, foot.y() - height, base * 2, height));
    p.restore();
    // Lantern room and cap.
    p.setBrush(dark ? QColor(0xfff2b0) : QColor(0x394049));
    // Spans 0.85 to 0.97 of the height, so it rests on the tower's top edge and encloses the lamp
    // point at 0.93 where the beam starts.
    p.drawRect(QRectF(foot.x() - topWidth * 0.45, foot.y() - height * 0.97, topWidth * 0.9, height * 0.12));
    QPainterPath cap;
    cap.moveTo(foot.x() - topWidth * 0.65, foot.y() - height * 0.97);
    cap.lineTo(foot.x(), foot.y() - height * 1.06);
    cap.lineTo(foot.x() + topWidth * 0.65, foot.y() - height * 0.97);
    cap.closeSubpath();
    p.setBrush(red.darker(130));
    p.drawPath(cap);
}

// Draws one segment, then calls itself for two or three thinner, shorter ones until depth reaches
// 0, where it puts leaves on the tip. It paints with the caller's painter, because an image can
// have only one active QPainter at a time. Each level of depth at least doubles the number of
// tips: depth 5 gives 32 to 243 of them, so raising it is costly.
void MotifPainter::branch(
    QPainter &p, Rng &rng, QPointF from, double angle, double length, double width, int depth, bool blossom)
{
    const SceneRecipe &r = m_canvas.recipe;
    // The angle is in radians, counter-clockwise from the right. The sine is negated because y
    // grows downwards, so an angle of pi / 2 points straight up.
    const QPointF to = from + QPointF(std::cos(angle), -std::sin(angle)) * length;
    const QColor bark = mix(r.landNear, QColor(0x2a1d14), 0.5);
    p.setPen(QPen(bark, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    if (depth == 0) {
        p.setPen(Qt::NoPen);
        const int leaves = 3 + int(m_canvas.recipe.detail * 4);
        for (int i = 0; i < leaves; ++i) {
            QColor c = blossom ? mix(QColor(0xffb7d0), QColor(0xffffff), rng.range(0, 0.4))
                               : mix(mix(r.landNear, QColor(0x3f7f3a), 0.5), r.glowColour, rng.range(0, 0.3));
            if (r.time == TimeOfDay::Night)
                c = mix(c, r.skyTop, 0.6);
            // Gives about one leaf in ten a touch of the accent colour, for a tree that is not in
            // blossom. The chance is tested last, so it takes a random value only when the other
            // conditions hold.
            if (!m_canvas.recipe.blossoms.isEmpty() && m_canvas.recipe.motifs.contains(Motif::LoneTree)
                && !blossom && rng.chance(0.1))
                c = mix(c, r.accent, 0.4);
            p.setBrush(withAlpha(c, 0.75));
            // Leaf size follows the length of the last twig, which keeps the foliage in proportion
            // to the tree at any height.
            const double s = length * rng.range(0.35, 0.7);
            p.drawEllipse(to + QPointF(rng.gaussian() * s * 0.5, rng.gaussian() * s * 0.5), s, s * 0.8);
        }
        return;
    }
    const int children = rng.chance(0.3) ? 3 : 2;
    for (int i = 0; i < children; ++i) {
        // Even children lean to one side and odd ones to the other, so every fork opens both ways.
        // The lean is at least 0.25 and the jitter below at most 0.1, so no child crosses over its
        // parent's direction.
        const double spread = rng.range(0.25, 0.6) * (i % 2 == 0 ? 1 : -1);
        branch(p, rng, to, angle + spread + rng.range(-0.1, 0.1), length * rng.range(0.66, 0.8), width * 0.68,
            depth - 1, blossom);
    }
}

// Paints a knoll that runs down to the bottom of the picture, then grows the tree from its crest
// through branch(). The knoll has to come first or it would cover the foot of the trunk.
void MotifPainter::loneTree(Rng &rng, QPointF foot, double height)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    // A gentle knoll under it.
    QPainterPath knoll;
    // The knoll starts and ends one pixel below the picture, which keeps its antialiased lower
    // edge out of sight.
    knoll.moveTo(foot.x() - height * 1.4, m_canvas.h + 1);
    knoll.quadTo(foot.x() - height * 0.6, foot.y() - height * 0.02, foot.x(), foot.y());
    knoll.quadTo(foot.x() + height * 0.6, foot.y() - height * 0.02, foot.x() + height * 1.4, m_canvas.h + 1);
    knoll.closeSubpath();
    p.setPen(Qt::NoPen);
    QLinearGradient g(0, foot.y(), 0, m_canvas.h);
    g.setColorAt(0, mix(r.ground, r.glowColour, 0.15));
    g.setColorAt(1, r.ground.darker(140));
    p.setBrush(g);
    p.drawPath(knoll);
    // An accent from pink through red to the first oranges makes the tree blossom, and any other
    // accent still has one chance in five. Winter overrules both in the call below, which leaves
    // the tree with ordinary leaves.
    const bool blossom = r.accent.hslHue() > 300 || r.accent.hslHue() < 15 || rng.chance(0.2);
    // The length passed is the trunk's alone. At a shrink of 0.73 a level, the six segments of
    // depth 5 add up to about 1.0 of `height`, and the bends then bring the crown somewhat lower.
    branch(p, rng, foot, 1.5708 + rng.range(-0.08, 0.08), height * 0.32, height * 0.06, 5 + int(r.detail * 2),
        blossom && !r.wintry);
}

// Paints shadow, tower, cap and sails from back to front. `height` is not the full extent: the hub
// sits at 0.76 of it and the sails are 0.5 long, so a tip can reach 1.26 above the foot.
void MotifPainter::windmill(Rng &rng, QPointF foot, double height)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const bool night = r.time == TimeOfDay::Night;
    // Whitewashed or brick, taking the colour of the light it stands in.
    QColor wall = rng.chance(0.5) ? QColor(0xe9e1d3) : QColor(0xa8553a);
    if (night)
        wall = mix(wall, r.skyTop, 0.6);
    else if (r.time != TimeOfDay::Day)
        wall = mix(wall, r.glowColour, 0.25).darker(110);
    const QColor timber = mix(QColor(0x5b3a26), r.skyTop, night ? 0.5 : 0.1);
    const double base = height * 0.32;
    const double top = height * 0.2;
    const double towerH = height * 0.72;

    // Its shadow on the ground, away from the light.
    p.setBrush(withAlpha(QColor(0, 0, 0), night ? 0.18 : 0.28));
    p.drawEllipse(QPointF(foot.x() + base * 0.35, foot.y()), base * 0.9, base * 0.14);

    QPainterPath tower;
    tower.moveTo(foot.x() - base / 2, foot.y());
    tower.lineTo(foot.x() - top / 2, foot.y() - towerH);
    tower.lineTo(foot.x() + top / 2, foot.y() - towerH);
    tower.lineTo(foot.x() + base / 2, foot.y());
    tower.closeSubpath();
    // The tower is bright on the left and dark on the right, and the ground shadow is shifted to
    // the right to agree with it. Change the two together.
    QLinearGradient lit(foot.x() - base / 2, 0, foot.x() + base / 2, 0);
    lit.setColorAt(0, mix(wall, r.glowColour, 0.2));
    lit.setColorAt(1, wall.darker(135));
    p.setBrush(lit);
    p.drawPath(tower);
    // Door and a window, lit at night.
    p.setBrush(night ? QColor(0xffc861) : timber);
    p.drawRoundedRect(
        QRectF(foot.x() - base * 0.12, foot.y() - towerH * 0.22, base * 0.24, towerH * 0.22 + 1), base * 0.12,
        base * 0.12);
    p.drawRect(QRectF(foot.x() - top * 0.15, foot.y() - towerH * 0.62, top * 0.3, towerH * 0.1));

    // The cap.
    const QPointF hub(foot.x(), foot.y() - towerH - height * 0.04);
    QPainterPath cap;
    cap.moveTo(foot.x() - top * 0.7, foot.y() - towerH);
    // A quadratic curve rises only halfway to its control point, so the cap is 0.1 of the height
    // tall, not 0.2. The hub, 0.04 above the tower, therefore lies on the cap.
    cap.quadTo(foot.x(), foot.y() - towerH - height * 0.2, foot.x() + top * 0.7, foot.y() - towerH);
    cap.closeSubpath();
    p.setBrush(timber.darker(110));
    p.drawPath(cap);

    // Four sails: a stock with a lattice frame on one side.
    const double turn = rng.range(0, 90);
    const double sail = height * 0.5;
    const QColor cloth = mix(QColor(0xf2ecdf), r.skyTop, night ? 0.55 : 0.15);
    for (int i = 0; i < 4; ++i) {
        // Each sail is drawn pointing along +y from the origin and then moved and turned into
        // place. Saving and restoring for each one keeps the turns from adding up.
        p.save();
        p.translate(hub);
        p.rotate(turn + i * 90);
        p.setBrush(timber);
        p.drawRect(QRectF(-sail * 0.025, 0, sail * 0.05, sail));
        p.setBrush(withAlpha(cloth, 0.92));
        p.drawRect(QRectF(sail * 0.03, sail * 0.22, sail * 0.2, sail * 0.76));
        QPen lattice(timber, std::max(1.0, sail * 0.012));
        p.setPen(lattice);
        // The five bars fall at 0.22, 0.41, 0.60, 0.79 and 0.98 of the sail, so the first and last
        // lie on the ends of the cloth.
        for (int k = 0; k <= 4; ++k) {
            const double y = sail * (0.22 + 0.19 * k);
            p.drawLine(QPointF(sail * 0.03, y), QPointF(sail * 0.23, y));
        }
        p.drawLine(QPointF(sail * 0.13, sail * 0.22), QPointF(sail * 0.13, sail * 0.98));
        p.setPen(Qt::NoPen);
        p.restore();
    }
    // Drawn last so the boss covers the place where the four stocks meet.
    p.setBrush(timber.darker(130));
    p.drawEllipse(hub, height * 0.03, height * 0.03);
}

// Paints `count` balloons, or three to seven if count is zero or less, and returns how many were
// painted so the caller knows the number in both cases.
int MotifPainter::balloons(Rng &rng, int count)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = count > 0 ? count : rng.integer(3, 7);
    // Counted balloons are the picture's subject: larger, so each can be told apart.
    const double scale = count > 0 ? 2.2 / std::sqrt(double(count)) : 1.0;
    for (int i = 0; i < n; ++i) {
        // The floor of 1.0 keeps large counts from shrinking the balloons below their usual size.
        // One balloon gets a factor of 2.2 and four get 1.1, while five would give 0.98 and so
        // stay at 1.0.
        const double size = rng.range(14, 46) * m_canvas.unit * std::max(1.0, scale);
        const QPointF c(rng.range(0.05, 0.95) * m_canvas.w, rng.range(0.1, 0.75) * m_canvas.horizonY);
        // The two colours are picked independently and can be the same, in which case the stripes
        // do not show.
        const QColor a = r.blossoms[rng.integer(0, int(r.blossoms.size()) - 1)];
        const QColor b = r.blossoms[rng.integer(0, int(r.blossoms.size()) - 1)];
        QPainterPath envelope;
        envelope.moveTo(c.x(), c.y() + size * 1.15);
        envelope.cubicTo(c.x() - size * 1.3, c.y() + size * 0.2, c.x() - size * 1.0, c.y() - size * 1.1,
            c.x(), c.y() - size * 1.05);
        envelope.cubicTo(c.x() + size * 1.0, c.y() - size * 1.1, c.x() + size * 1.3, c.y() + size * 0.2,
            c.x(), c.y() + size * 1.15);
        p.setPen(Qt::NoPen);
        p.setBrush(a);
        p.drawPath(envelope);
        p.save();
        p.setClipPath(envelope);
        p.setBrush(b);
        // k takes -3, -1, 1 and 3, which puts stripes at 0.28 and 0.84 of the size on either side.
        // The envelope is about 0.86 wide on each side, so the clip cuts the outer pair to slivers
        // along its edge.
        for (int k = -3; k <= 3; k += 2)
            p.drawEllipse(QPointF(c.x() + k * size * 0.28, c.y()), size * 0.12, size * 1.2);
        QRadialGradient shade(c - QPointF(size * 0.4, size * 0.5), size * 1.8);
        shade.setColorAt(0, withAlpha(QColor(0xffffff), 0.3));
        shade.setColorAt(1, withAlpha(QColor(0, 0, 0), 0.35));
        p.setBrush(shade);
        p.drawRect(QRectF(c.x() - size * 1.5, c.y() - size * 1.5, size * 3, size * 3));
        p.restore();
        p.setPen(QPen(withAlpha(QColor(0x3b2a1e), 0.8), 0.6 * m_canvas.unit));
        p.drawLine(QPointF(c.x() - size * 0.25, c.y() + size * 1.05),
            QPointF(c.x() - size * 0.15, c.y() + size * 1.45));
        p.drawLine(QPointF(c.x() + size * 0.25, c.y() + size * 1.05),
            QPointF(c.x() + size * 0.15, c.y() + size * 1.45));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x6b4a2e));
        p.drawRect(QRectF(c.x() - size * 0.17, c.y() + size * 1.45, size * 0.34, size * 0.22));
    }
    return n;
}

// Scatters a single flock around one point above the horizon. Each bird is two curved strokes
// meeting at its body.
void MotifPainter::birds(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = mix(r.landNear, QColor(0x111111), 0.6);
    const QPointF flock(rng.range(0.15, 0.85) * m_canvas.w, rng.range(0.15, 0.5) * m_canvas.horizonY);
    const int n = rng.integer(5, 14);
    for (int i = 0; i < n; ++i) {
        // The sideways spread is more than twice the upright one, so the flock reads as a loose
        // band rather than a round cloud.
        const QPointF at = flock + QPointF(rng.gaussian() * 40, rng.gaussian() * 18) * m_canvas.unit;
        const double span = rng.range(3, 8) * m_canvas.unit;
        // A positive lift raises the wing tips above the body and a negative one drops them, so
        // the birds are caught at different moments of the wing beat.
        const double lift = rng.range(-0.3, 0.6) * span;
        QPainterPath bird;
        bird.moveTo(at.x() - span, at.y() - lift);
        bird.quadTo(at.x() - span * 0.4, at.y() - span * 0.35, at.x(), at.y());
        bird.quadTo(at.x() + span * 0.4, at.y() - span * 0.35, at.x() + span, at.y() - lift);
        p.setPen(QPen(ink, std::max(0.8, 0.9 * m_canvas.unit), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bird);
    }
}

// Paints a planet in the sky above skyBottom, with a ring in six cases out of ten. The ring is
// drawn in two halves around the disc, which makes it seem to pass behind and then in front.
void MotifPainter::planet(Rng &rng, double skyBottom)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The radius is at most 0.3 of skyBottom and the centre lies between 0.3 and 0.65 of it, so
    // the disc spans at most 0 to 0.95 of the sky's height. At the sides it may still run off the
    // picture.
    const double radius
        = std::min({double(m_canvas.w), double(m_canvas.h), skyBottom}) * rng.range(0.14, 0.3);
    const QPointF c(rng.range(0.25, 0.75) * m_canvas.w, rng.range(0.3, 0.65) * skyBottom);
    const QColor body = mix(r.accent, r.accent2, rng.range(0.2, 0.8));
    const bool ringed = rng.chance(0.6);
    // The tilt is drawn even if there is no ring, so the values the cloud bands get from rng do
    // not depend on `ringed`.
    const double tilt = rng.range(-25, 25);
    auto ring = [&](bool front) {
        p.save();
        p.translate(c);
        p.rotate(tilt);
        // The clip is set after the rotation, so it splits the ring along its own long axis and
        // not along the screen's horizontal. The back half is the part above that axis, the front
        // half the part below.
        p.setClipRect(QRectF(-radius * 3, front ? 0 : -radius * 3, radius * 6, radius * 3));
        for (int k = 0; k < 5; ++k) {
            const double rx = radius * (1.45 + 0.12 * k);
            p.setPen(QPen(withAlpha(mix(body, QColor(0xf0e0c0), 0.5), 0.35 - 0.05 * k), radius * 0.07));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(0, 0), rx, rx * 0.28);
        }
        p.restore();
    };
    if (ringed)
        ring(false);
    QRadialGradient atmosphere(c, radius * 1.25);
    // 0.78 of a radius of 1.25 is 0.975, just inside the disc's rim. The disc painted next covers
    // all but the part that fades outwards.
    atmosphere.setColorAt(0.78, withAlpha(body.lighter(150), 0.5));
    atmosphere.setColorAt(1.0, withAlpha(body, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(atmosphere);
    p.drawEllipse(c, radius * 1.25, radius * 1.25);
    // The centre of the light is moved up and to the left, so the disc darkens towards the lower
    // right, where the rim lies just beyond the gradient's end.
    QRadialGradient shade(c - QPointF(radius * 0.45, radius * 0.45), radius * 1.6);
    shade.setColorAt(0, body.lighter(150));
    shade.setColorAt(0.55, body);
    shade.setColorAt(1, body.darker(400));
    p.setBrush(shade);
    p.drawEllipse(c, radius, radius);
    // Cloud bands across the disc.
    p.save();
    QPainterPath disc;
    disc.addEllipse(c, radius, radius);
    p.setClipPath(disc);
    for (int k = 0; k < 9; ++k) {
        // One band falls at random within each of nine equal slices, so the bands look irregular
        // yet cover the disc from top to bottom.
        const double y = c.y() - radius + (k + rng.uniform()) * radius * 2 / 9;
        p.setBrush(withAlpha(rng.chance(0.5) ? body.lighter(130) : body.darker(130), 0.25));
        p.drawEllipse(QPointF(c.x(), y), radius * 1.2, radius * rng.range(0.03, 0.08));
    }
    p.restore();
    if (ringed)
        ring(true);
}

// Paints two cliffs, the water between them and the mist at its foot, with baseY as the level
// where the water lands. Returns a point on top of the left cliff where something can be placed.
QPointF MotifPainter::waterfall(Rng &rng, double baseY)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double cx = rng.range(0.35, 0.65) * m_canvas.w;
    const double top = baseY - m_canvas.h * rng.range(0.22, 0.32);
    const double width = m_canvas.w * rng.range(0.05, 0.09);
    QColor rock = mix(r.landNear, r.landFar, 0.3);
    if (r.treeLine || r.landscape == Landscape::Forest)
        rock = mix(rock, QColor(0x3d5a34), 0.4); // mossy
    QPointF standing;
    // Cliffs on both sides of the fall.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath cliff;
        const double edge = cx + side * width * 0.5;
        const double shoulder = top - m_canvas.h * rng.range(0.0, 0.05);
        // The point is 0.12 of the width out on a slope that takes 0.18 to climb from the fall's
        // edge to the shoulder, so about a third of the drop remains. With top at 400 and shoulder
        // at 370 the slope is near 380 there, and this gives 380.5.
        if (side < 0)
            standing = QPointF(edge - m_canvas.w * 0.12, shoulder + (top - shoulder) * 0.35);
        cliff.moveTo(edge, baseY + 2);
        cliff.lineTo(edge + side * rng.range(0, 6) * m_canvas.unit, top);
        cliff.lineTo(edge + side * m_canvas.w * 0.18, shoulder);
        cliff.lineTo(edge + side * m_canvas.w * 0.35, baseY - m_canvas.h * 0.05);
        cliff.lineTo(edge + side * m_canvas.w * 0.4, baseY + 2);
        cliff.closeSubpath();
        QLinearGradient g(0, top, 0, baseY);
        g.setColorAt(0, mix(rock, r.glowColour, 0.15));
        g.setColorAt(1, rock.darker(150));
        p.setBrush(g);
        p.drawPath(cliff);
    }
    QLinearGradient fall(0, top, 0, baseY);
    fall.setColorAt(0, mix(QColor(0xe8f4ff), r.water, 0.35));
    fall.setColorAt(1, QColor(0xf4faff));
    p.setBrush(fall);
    p.drawRect(QRectF(cx - width / 2, top, width, baseY - top));
    for (int i = 0; i < m_canvas.count(60, 0.6); ++i) {
        const double x = cx + rng.range(-0.5, 0.5) * width;
        // Streaks start in the upper 0.6 of the fall and are up to half its height long, so a few
        // run slightly past baseY. The mist is painted afterwards, around that line.
        const double y0 = top + rng.uniform() * (baseY - top) * 0.6;
        p.setPen(QPen(withAlpha(rng.chance(0.5) ? QColor(0xffffff) : r.water, 0.45),
            rng.range(0.5, 1.6) * m_canvas.unit));
        p.drawLine(QPointF(x, y0), QPointF(x, y0 + rng.range(0.2, 0.5) * (baseY - top)));
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        const QPointF at(cx + rng.gaussian() * width * 0.8, baseY + rng.range(-0.01, 0.02) * m_canvas.h);
        const double s = width * rng.range(0.4, 0.9);
        QRadialGradient mist(at, s);
        mist.setColorAt(0, withAlpha(QColor(0xffffff), 0.45));
        mist.setColorAt(1, withAlpha(QColor(0xffffff), 0));
        p.setBrush(mist);
        p.drawEllipse(at, s, s * 0.6);
    }
    return standing;
}

// Paints one to three pyramids from left to right, each as a lit and a shaded triangle that share
// the ridge below the apex.
void MotifPainter::pyramids(Rng &rng, double baseY)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const bool lightLeft = r.sun.x() < 0.5;
    const int count = rng.integer(1, 3);
    double x = rng.range(0.15, 0.45) * m_canvas.w;
    for (int i = 0; i < count; ++i) {
        const double half = m_canvas.w * rng.range(0.06, 0.13);
        const double height = half * 0.95;
        const double foot = baseY + m_canvas.h * 0.01;
        // Moving the apex away from the sun widens the lit face. With the sun on the left the
        // ridge moves right by a quarter of the half width, so the lit side is 1.25 halves wide
        // and the shaded side 0.75.
        const double apexShift = (lightLeft ? 0.25 : -0.25) * half;
        const QPointF apex(x + apexShift, foot - height);
        const QColor stone = mix(r.landFar, r.ground, 0.4);
        const QPointF lit[3]
            = {QPointF(lightLeft ? x - half : x + half, foot), apex, QPointF(x + apexShift, foot)};
        const QPointF shade[3]
            = {QPointF(x + apexShift, foot), apex, QPointF(lightLeft ? x + half : x - half, foot)};
        p.setBrush(mix(stone, r.glowColour, 0.3).lighter(108));
        p.drawPolygon(lit, 3);
        p.setBrush(mix(stone, r.skyTop, 0.35).darker(125));
        p.drawPolygon(shade, 3);
        // The step is 1.4 to 2.4 times this pyramid's half width, so neighbours may overlap or
        // stand apart. The later one is painted in front.
        x += half * rng.range(1.4, 2.4);
    }
}

// Paints `count` boats on the water below horizonY, or two to five if count is zero or less, and
// returns the number painted.
int MotifPainter::boats(Rng &rng, double horizonY, int count)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool counted = count > 0;
    if (!counted)
        count = rng.integer(2, 5);
    const bool night = r.time == TimeOfDay::Night;
    for (int i = 0; i < count; ++i) {
        // Counted boats sail nearer, one beside the other, so that each can be told apart.
        const double depth = counted ? rng.range(0.25, 0.55) : rng.range(0.05, 0.5); // 0 at the horizon
        const double y = horizonY + (m_canvas.h - horizonY) * depth;
        // Counted boats each get an equal share of the middle 84% of the width. Three of them sit
        // at 0.22, 0.50 and 0.78, and a jitter of 0.03 is too small to swap their order.
        const double x = counted ? ((i + 0.5) / count * 0.84 + 0.08 + rng.range(-0.03, 0.03)) * m_canvas.w
                                 : rng.range(0.08, 0.92) * m_canvas.w;
        // Boats grow with their distance from the horizon. Counted ones are enlarged as well, by
        // 2.6 for one boat and 1.6 for four, and the factor never falls to 0.6 however many there
        // are.
        const double size
            = m_canvas.h * (0.02 + 0.09 * depth) * (counted ? 2.0 / std::sqrt(count) + 0.6 : 1.0);
        const QColor hull
            = night ? mix(QColor(0x3a2a22), r.skyTop, 0.5) : mix(QColor(0x5a3a28), r.landNear, 0.3);
        // The empty test has to stay first, since it keeps first() from being called on an empty
        // list. Otherwise six sails in ten are off-white and the rest take the first blossom
        // colour.
        QColor sail = r.blossoms.isEmpty() || rng.chance(0.6) ? QColor(0xf3efe6) : r.blossoms.first();
        if (night)
            sail = mix(sail, r.skyMiddle, 0.6);
        else if (r.time != TimeOfDay::Day)
            sail = mix(sail, r.glowColour, 0.35);
        // Reflection first, then hull, mast and sails.
        p.setPen(QPen(withAlpha(sail, 0.25), size * 0.08, Qt::SolidLine, Qt::RoundCap));
        for (int k = 1; k <= 3; ++k)
            p.drawLine(
                QPointF(x - size * 0.3, y + size * 0.12 * k), QPointF(x + size * 0.3, y + size * 0.12 * k));
        p.setPen(Qt::NoPen);
        QPainterPath body;
        body.moveTo(x - size * 0.6, y - size * 0.12);
        body.lineTo(x + size * 0.6, y - size * 0.12);
        body.lineTo(x + size * 0.42, y + size * 0.05);
        body.lineTo(x - size * 0.45, y + size * 0.05);
        body.closeSubpath();
        p.setBrush(hull);
        p.drawPath(body);
        p.setPen(QPen(hull.darker(120), std::max(0.6, size * 0.04)));
        p.drawLine(QPointF(x, y - size * 0.12), QPointF(x, y - size * 1.2));
        p.setPen(Qt::NoPen);
        const QPointF main[3] = {QPointF(x + size * 0.04, y - size * 1.15),
            QPointF(x + size * 0.04, y - size * 0.2), QPointF(x + size * 0.55, y - size * 0.2)};
        const QPointF jib[3] = {QPointF(x - size * 0.04, y - size * 1.0),
            QPointF(x - size * 0.04, y - size * 0.22), QPointF(x - size * 0.45, y - size * 0.22)};
        p.setBrush(sail);
        p.drawPolygon(main, 3);
        p.setBrush(sail.darker(112));
        p.drawPolygon(jib, 3);
    }
    return count;
}

// Paints a headland rising from one side of the picture and returns a point on its turf for
// something to stand on. All shapes are laid out as if the land were on the left.
QPointF MotifPainter::cliff(Rng &rng, double horizonY)
{
    const SceneRecipe &r = m_canvas.recipe;
    const double w = m_canvas.w, h = m_canvas.h;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const bool left = rng.chance(0.5);
    // For a headland on the right the painter mirrors everything, so x lands at w - x. Positions
    // that leave this method do not pass through the painter and have to be mirrored by hand, as
    // the return does.
    if (!left) {
        p.translate(w, 0);
        p.scale(-1, 1);
    }
    const double top = horizonY - h * rng.range(0.04, 0.08);
    const double brink = w * rng.range(0.3, 0.36);
    QPainterPath rock;
    // The outline starts two pixels outside the picture at the left and the bottom, so its soft
    // edges stay out of view.
    rock.moveTo(-2, h + 2);
    rock.lineTo(-2, top - h * 0.01);
    rock.quadTo(brink * 0.5, top - h * 0.02, brink, top + h * 0.005);
    rock.cubicTo(brink + w * 0.03, top + h * 0.1, brink - w * 0.01, top + h * 0.2, brink + w * 0.05,
        horizonY + h * 0.12);
    rock.cubicTo(brink + w * 0.08, horizonY + h * 0.2, brink + w * 0.06, h * 0.9, brink + w * 0.14, h + 2);
    rock.closeSubpath();
    QColor stone = mix(QColor(0x8a7a68), r.landNear, 0.45);
    if (r.time == TimeOfDay::Night)
        stone = mix(stone, r.skyTop, 0.55);
    // Lit from the side of the sun, in shade on the other.
    const bool sunBehindFace = (r.sun.x() < 0.5) == left;
    QLinearGradient face(0, 0, brink + w * 0.12, 0);
    face.setColorAt(0, mix(stone, r.glowColour, 0.15));
    face.setColorAt(1, sunBehindFace ? stone.darker(160) : mix(stone, r.glowColour, 0.35));
    p.setBrush(face);
    p.drawPath(rock);
    // Strata across the face, within the rock.
    p.save();
    p.setClipPath(rock);
    p.setBrush(withAlpha(stone.darker(150), 0.35));
    for (int i = 0; i < 6; ++i) {
        const double y = top + (h - top) * rng.range(0.08, 0.9);
        p.drawRect(QRectF(-2, y, brink + w * 0.15, h * rng.range(0.004, 0.01)));
    }
    p.restore();
    // Grass (or snow) along the top.
    QPainterPath turf;
    turf.moveTo(-2, top - h * 0.012);
    turf.quadTo(brink * 0.5, top - h * 0.028, brink + w * 0.005, top + h * 0.003);
    turf.lineTo(brink - w * 0.01, top + h * 0.022);
    turf.quadTo(brink * 0.5, top + h * 0.012, -2, top + h * 0.02);
    turf.closeSubpath();
    p.setBrush(r.wintry ? mix(QColor(0xf1f5fb), r.skyHorizon, 0.2) : mix(r.ground, QColor(0x4f7d3a), 0.4));
    p.drawPath(turf);
    // Surf where it meets the sea.
    p.setBrush(withAlpha(QColor(0xffffff), 0.55));
    for (int i = 0; i < 5; ++i) {
        const double y = horizonY + h * rng.range(0.1, 0.35);
        // The surf moves 0.2 pixels outwards for each pixel further down, roughly following the
        // foot of the rock as it widens towards the viewer.
        p.drawEllipse(
            QPointF(brink + w * 0.06 + (y - horizonY) * 0.2, y), w * rng.range(0.02, 0.05), h * 0.006);
    }
    const double standX = brink * 0.55;
    // The height lies just inside the turf. With h at 1000 the turf's edge is about 15 pixels
    // above `top` here and this point 12, so feet sink in slightly instead of floating.
    return QPointF(left ? standX : w - standX, top - h * 0.012);
}

// Lays an ellipse of water on the ground between the horizon and the bottom edge, over a larger
// ellipse of damp soil that forms its shore.
void MotifPainter::pool(Rng &rng, double horizonY)
{
    const SceneRecipe &r = m_canvas.recipe;
    const double w = m_canvas.w, h = m_canvas.h;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre(w * rng.range(0.4, 0.6), horizonY + (h - horizonY) * 0.42);
    const double rx = w * rng.range(0.3, 0.36);
    const double ry = (h - horizonY) * 0.16;
    // A rim of damp ground, then the water with the sky in it.
    p.setBrush(mix(r.ground, QColor(0x4f6b34), 0.45).darker(115));
    // The rim is larger than the water and set slightly lower, so it shows 0.17 of ry at the far
    // shore and 0.33 at the near one, which suits a pool seen at a slant.
    p.drawEllipse(centre + QPointF(0, ry * 0.08), rx * 1.08, ry * 1.25);
    QLinearGradient g(0, centre.y() - ry, 0, centre.y() + ry);
    g.setColorAt(0, mix(r.water, r.skyHorizon, 0.3));
    g.setColorAt(1, r.water.darker(125));
    p.setBrush(g);
    p.drawEllipse(centre, rx, ry);
    p.setPen(QPen(withAlpha(mix(r.skyHorizon, QColor(0xffffff), 0.5), 0.5), std::max(1.0, m_canvas.unit)));
    for (int i = 0; i < 6; ++i) {
        const double y = centre.y() + ry * rng.range(-0.6, 0.6);
        // The root is the pool's relative half width at this height, so glints shorten towards the
        // far and near shores. At the limit of 0.6 it is 0.8, which allows a half length of 0.32
        // rx. With the largest shift of 0.3 that makes 0.62, still inside the water's 0.8.
        const double half
            = rx * rng.range(0.15, 0.4) * std::sqrt(std::max(0.0, 1 - std::pow((y - centre.y()) / ry, 2)));
        const double x = centre.x() + rx * rng.range(-0.3, 0.3);
        p.drawLine(QPointF(x - half, y), QPointF(x + half, y));
    }
}

// Paints a room wall over the whole picture except for an opening, then the frame and the sill.
// The view has to be painted beforehand, because it is what remains visible through the opening.
// Returns the height of the sill, where things indoors can be placed.
double MotifPainter::window(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    const double w = m_canvas.w, h = m_canvas.h;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF opening(w * 0.14, h * 0.07, w * 0.72, h * 0.63);
    const double sillTop = opening.bottom() + h * 0.01;
    // The room is lit by the window: bright by day, warm lamplight at night.
    QColor wall = mix(QColor(0xe9dcc8), r.glowColour, 0.2);
    if (r.time == TimeOfDay::Night)
        wall = mix(QColor(0x5a4636), QColor(0xffb56b), 0.25);
    else if (r.time != TimeOfDay::Day)
        wall = wall.darker(125);
    // A small random turn of the hue varies the wall from picture to picture. The frame is mixed
    // from this wall further down, so it follows along.
    wall = shiftHue(wall, rng.range(-10, 10));
    QPainterPath room;
    room.addRect(QRectF(0, 0, w, h));
    // A painter path fills by the odd-even rule unless told otherwise, so the second rectangle
    // cuts a hole in the first. The frame ring below relies on the same rule.
    room.addRect(opening);
    QRadialGradient light(QPointF(w * 0.5, h * 0.45), w * 0.8);
    light.setColorAt(0, wall);
    light.setColorAt(1, wall.darker(150));
    p.setBrush(light);
    p.drawPath(room);
    // The frame and its bars.
    const QColor frame = mix(QColor(0xf6f1e8), wall, 0.3);
    const double bar = w * 0.018;
    p.setBrush(frame);
    QPainterPath frameRing;
    // The ring grows outwards from the opening and covers only wall, while the two bars after it
    // cross the view.
    frameRing.addRect(opening.adjusted(-bar, -bar, bar, bar));
    frameRing.addRect(opening);
    p.drawPath(frameRing);
    p.drawRect(QRectF(opening.center().x() - bar / 2, opening.top(), bar, opening.height()));
    p.drawRect(
        QRectF(opening.left(), opening.top() + opening.height() * 0.45 - bar / 2, opening.width(), bar));
    // The sill: its lit top, then its front edge.
    p.setBrush(mix(frame, QColor(0xffffff), 0.2));
    // With h at 1000 sillTop is 710, the lit top runs from 695 to 725, the front edge to 760 and
    // the shadow to 780. The returned height is thus the middle of the lit top, and things placed
    // there stand on the sill and not on its edge.
    p.drawRect(QRectF(w * 0.08, sillTop - h * 0.015, w * 0.84, h * 0.03));
    p.setBrush(frame.darker(135));
    p.drawRect(QRectF(w * 0.08, sillTop + h * 0.015, w * 0.84, h * 0.035));
    p.setBrush(withAlpha(QColor(0, 0, 0), 0.18));
    p.drawRect(QRectF(w * 0.08, sillTop + h * 0.05, w * 0.84, h * 0.02));
    return sillTop;
}
