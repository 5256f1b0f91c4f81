/*
 * Paints the near setting of a picture, such as a table top, a shelf, a stage or a room, over
 * whatever the canvas image already holds. paint() picks the scene from the recipe's setting,
 * builds it from back to front with wall(), floor() and lit(), and returns a Stand telling where
 * things may be placed and how tall they may be. An outdoor view has to be on the image
 * beforehand, because a window is a hole left in the wall. For things under a table, tableOver()
 * takes the same Stand and adds the table in front of them.
 */
#include "paint/RoomPainter.h"

#include "paint/Canvas.h"
#include "paint/ColourMath.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

using namespace ColourMath;
using Setting = Place::Setting;

RoomPainter::RoomPainter(Canvas &canvas)
    : m_canvas(canvas)
{
}

// These settings can have a window that leaves part of the earlier picture visible. Shelf, Wall,
// Corner and Stage paint the image from edge to edge, so nothing beneath them remains in view.
bool RoomPainter::showsOutdoors(const Canvas &canvas)
{
    const Setting s = canvas.recipe.place.setting;
    return s == Setting::Table || s == Setting::Counter || s == Setting::Room;
}

// A material as the hour lights it: full by day, warmed at dawn and dusk, lamplit and dim at night;
// a wall outdoors at night takes the night's blue.
QColor RoomPainter::lit(const QColor &material) const
{
    const SceneRecipe &r = m_canvas.recipe;
    const bool outdoors = r.place.setting == Setting::Wall;
    // Returns before the hour is looked at, so a stage material has the same shade at noon and at
    // midnight.
    if (r.place.setting == Setting::Stage)
        return mix(material, QColor(0x20140c), 0.25);
    switch (r.time) {
    case TimeOfDay::Day:
        return material;
    case TimeOfDay::Dawn:
    case TimeOfDay::Sunset:
        return mix(material, r.glowColour, 0.22).darker(112);
    case TimeOfDay::Night:
        // Indoors the dim brown goes in first and the lamp's amber second; the other way round,
        // the brown would mute the amber too.
        return outdoors ? mix(material, r.skyTop, 0.55) : mix(mix(material, QColor(0x2a1c14), 0.45), QColor(0xffb56b), 0.12);
    }
    return material;
}

// Fills the image from its upper edge down to bottom. The uneven patches can spill below bottom,
// so whatever lies under the wall has to be painted after it.
void RoomPainter::wall(Rng &rng, double bottom, bool window)
{
    const SceneRecipe &r = m_canvas.recipe;
    const double w = m_canvas.w, h = m_canvas.h;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Only in the Wall setting does the prompt's setting colour belong to the wall; elsewhere it
    // goes to the furniture. The default plaster uses up one random draw for its hue, the prompt's
    // colour none.
    const bool ownColour = r.place.setting == Setting::Wall && r.place.settingColour;
    const QColor plaster = ownColour ? *r.place.settingColour : shiftHue(QColor(0xe6d8c3), rng.range(-12, 12));
    const QColor base = lit(plaster);
    QPainterPath room;
    room.addRect(QRectF(0, 0, w, bottom));
    QRectF opening;
    if (window) {
        // The window spans 0.12 to 0.50 of the width or 0.50 to 0.88, so the two positions mirror
        // each other.
        const double left = rng.chance(0.5) ? 0.12 : 0.5;
        opening = QRectF(w * left, h * 0.07, w * 0.38, bottom * 0.62);
        // QPainterPath fills by the odd-even rule by default, so a second rectangle inside the
        // first becomes a hole and the picture beneath stays untouched there.
        room.addRect(opening);
    }
    // Light falls from the window (or the sky) and fades toward the corners.
    QRadialGradient light(QPointF(window ? opening.center().x() : w * 0.45, bottom * 0.45), w * 0.85);
    light.setColorAt(0, base.lighter(106));
    light.setColorAt(1, base.darker(135));
    p.setBrush(light);
    p.drawPath(room);
    // Plaster is never quite even.
    for (int i = 0; i < 14; ++i) {
        p.setBrush(withAlpha(rng.chance(0.5) ? base.lighter(108) : base.darker(108), 0.25));
        p.drawEllipse(QPointF(rng.range(0, w), rng.range(0, bottom)), w * rng.range(0.05, 0.18), h * rng.range(0.03, 0.1));
    }
    if (window) {
        const QColor frame = lit(QColor(0xf4efe6));
        const double bar = w * 0.014;
        // The same odd-even trick: only the band of width bar around the opening is filled, and
        // the two bars after it form the cross.
        QPainterPath ring;
        ring.addRect(opening.adjusted(-bar, -bar, bar, bar));
        ring.addRect(opening);
        p.setBrush(frame);
        p.drawPath(ring);
        p.drawRect(QRectF(opening.center().x() - bar / 2, opening.top(), bar, opening.height()));
        p.drawRect(QRectF(opening.left(), opening.center().y() - bar / 2, opening.width(), bar));
    }
    // The foot of the wall.
    p.setBrush(base.darker(150));
    p.drawRect(QRectF(0, bottom - h * 0.02, w, h * 0.02));
}

// Covers everything from top to the lower edge of the image, so a wall that should reach lower
// than top, as in the Corner setting, has to be painted afterwards.
void RoomPainter::floor(double top)
{
    const double w = m_canvas.w, h = m_canvas.h;
    QPainter p(&m_canvas.image);
    p.setPen(Qt::NoPen);
    const QColor wood = lit(QColor(0x9c6b43));
    QLinearGradient g(0, top, 0, h);
    g.setColorAt(0, wood.darker(125));
    g.setColorAt(1, wood.lighter(105));
    p.setBrush(g);
    p.drawRect(QRectF(0, top, w, h - top));
    // Boards running away from the eye.
    p.setPen(QPen(withAlpha(wood.darker(160), 0.5), std::max(1.0, m_canvas.unit)));
    // The lines stand 0.09 of the width apart at the far edge and 0.2 at the near one, which makes
    // them fan out from a single vanishing point. Six on each side are enough: 6 * 0.09 = 0.54
    // passes the half width at the far edge.
    for (int i = -6; i <= 6; ++i)
        p.drawLine(QPointF(w / 2 + i * w * 0.09, top), QPointF(w / 2 + i * w * 0.2, h));
}

// The Stand holds the line things rest on, the span across that they may use, and the tallest they
// may be. Random draws happen in painting order, so moving or adding one changes the picture a
// given seed produces.
Stand RoomPainter::paint(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    const double w = m_canvas.w, h = m_canvas.h;
    const bool under = r.place.relation == Place::Relation::Under;
    switch (r.place.setting) {
    case Setting::Table:
    case Setting::Counter: {
        // Only the room is painted here; the table itself is left to tableOver(), since it must
        // lie in front of the things beneath it.
        if (under) {
            wall(rng, h * 0.68, true);
            floor(h * 0.68);
            return {h * 0.93, w * 0.3, w * 0.7, h * 0.36};
        }
        const bool counter = r.place.setting == Setting::Counter;
        const double top = h * (counter ? 0.6 : 0.58);
        wall(rng, top, true);
        // Opened only after wall() has returned, because Qt allows one active painter per image
        // and the helpers open their own. The other cases keep to the same order.
        QPainter p(&m_canvas.image);
        p.setPen(Qt::NoPen);
        if (counter) {
            // Tiles behind the counter.
            p.setPen(QPen(withAlpha(QColor(0xffffff), 0.45), std::max(1.0, m_canvas.unit)));
            for (double y = top - h * 0.3; y < top; y += h * 0.05)
                p.drawLine(QPointF(0, y), QPointF(w, y));
            for (double x = 0; x < w; x += w * 0.07)
                p.drawLine(QPointF(x, top - h * 0.3), QPointF(x, top));
            p.setPen(Qt::NoPen);
        }
        const QColor surface = lit(r.place.settingColour.value_or(counter ? QColor(0xd9d4cc) : QColor(0x9a6a40)));
        const double front = h * (counter ? 0.8 : 0.9);
        QLinearGradient g(0, top, 0, front);
        g.setColorAt(0, surface.darker(115));
        g.setColorAt(1, surface.lighter(110));
        p.setBrush(g);
        p.drawRect(QRectF(0, top, w, front - top));
        // The grain of wood, or the veins of stone.
        p.setPen(QPen(withAlpha(surface.darker(135), 0.45), std::max(1.0, m_canvas.unit * 1.2)));
        // The lines start and end 2 pixels outside the image so that no ends show. A low one can
        // slope past the front edge (table: 0.884 h + 0.02 h against 0.9 h), and the front face
        // painted next covers the overrun.
        for (int i = 0; i < 7; ++i) {
            const double y = top + (front - top) * rng.range(0.1, 0.95);
            p.drawLine(QPointF(-2, y), QPointF(w + 2, y + rng.range(-0.02, 0.02) * h));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(surface.darker(150));
        p.drawRect(QRectF(0, front, w, h - front));
        if (counter) {
            p.setBrush(lit(QColor(0xf2efe8)).darker(120));
            // Starts 0.03 h below the front edge, which leaves a dark strip under the slab. The
            // height runs past the image and is clipped.
            p.drawRect(QRectF(0, front + h * 0.03, w, h));
            p.setPen(QPen(withAlpha(QColor(0, 0, 0), 0.3), std::max(1.0, m_canvas.unit)));
            for (double x = w * 0.25; x < w; x += w * 0.25)
                p.drawLine(QPointF(x, front + h * 0.05), QPointF(x, h));
        }
        // Things rest 60% of the way down the surface: 0.58 h + 0.32 h * 0.6 = 0.772 h for a
        // table, 0.72 h for a counter.
        return {top + (front - top) * 0.6, w * 0.15, w * 0.85, h * (counter ? 0.46 : 0.5)};
    }
    case Setting::Shelf: {
        wall(rng, h, false);
        QPainter p(&m_canvas.image);
        p.setPen(Qt::NoPen);
        const QColor plank = lit(r.place.settingColour.value_or(QColor(0x8a5a34)));
        for (double top : {h * 0.2, h * 0.66}) {
            // The shadow begins just inside the plank, which is 0.05 h thick, so painting the
            // plank afterwards leaves no gap between them.
            p.setBrush(QColor(0, 0, 0, 50));
            p.drawRect(QRectF(0, top + h * 0.045, w, h * 0.05));
            p.setBrush(plank.lighter(112));
            p.drawRect(QRectF(0, top, w, h * 0.015));
            p.setBrush(plank);
            p.drawRect(QRectF(0, top + h * 0.015, w, h * 0.035));
            // Books at both ends.
            double x = 0;
            int k = 0;
            while (x < w) {
                // The middle of the lower shelf stays free for the subjects. Jumping to exactly
                // 0.8 w makes this test false on the next pass, so the loop moves on.
                if (x > w * 0.2 && x < w * 0.8 && top > h * 0.5) {
                    x = w * 0.8;
                    continue;
                }
                const double bw = w * rng.range(0.025, 0.045);
                const double bh = h * rng.range(0.13, 0.19);
                // Covers cycle through the blossom colours. With an empty list, max keeps the
                // modulo from dividing by zero and value() falls back to brown.
                const QColor cover = lit(r.blossoms.value((k++) % std::max<qsizetype>(1, r.blossoms.size()), QColor(0x884422)).darker(rng.integer(110, 170)));
                p.setBrush(cover);
                p.drawRect(QRectF(x, top - bh, bw, bh));
                x += bw + w * 0.004;
            }
        }
        // The tallest thing reaches up to 0.66 h - 0.38 h = 0.28 h, just below the upper plank,
        // which ends at 0.25 h. A book that starts before 0.2 w ends by 0.245 w, clear of the span
        // from 0.3 w.
        return {h * 0.66, w * 0.3, w * 0.7, h * 0.38};
    }
    case Setting::Wall: {
        const double foot = h * 0.74;
        wall(rng, foot, false);
        QPainter p(&m_canvas.image);
        p.setPen(Qt::NoPen);
        const QColor stone = lit(QColor(0xa8a29a));
        QLinearGradient g(0, foot, 0, h);
        g.setColorAt(0, stone.darker(115));
        g.setColorAt(1, stone.lighter(108));
        p.setBrush(g);
        p.drawRect(QRectF(0, foot, w, h - foot));
        p.setPen(QPen(withAlpha(stone.darker(150), 0.6), std::max(1.0, m_canvas.unit)));
        for (double y = foot + h * 0.06; y < h; y += h * 0.08)
            p.drawLine(QPointF(0, y), QPointF(w, y));
        return {h * 0.9, w * 0.2, w * 0.8, h * 0.6};
    }
    case Setting::Corner: {
        const double meet = h * 0.7;
        // The floor goes first because the walls slant down to 0.9 h at the sides and must cover
        // its outer parts.
        floor(meet);
        QPainter p(&m_canvas.image);
        p.setPen(Qt::NoPen);
        const QColor plaster = lit(shiftHue(QColor(0xe2d6c4), rng.range(-12, 12)));
        p.setBrush(plaster);
        p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(w * 0.5, 0), QPointF(w * 0.5, meet), QPointF(0, h * 0.9)}));
        p.setBrush(plaster.darker(125));
        p.drawPolygon(QPolygonF({QPointF(w * 0.5, 0), QPointF(w, 0), QPointF(w, h * 0.9), QPointF(w * 0.5, meet)}));
        p.setPen(QPen(plaster.darker(160), std::max(1.0, 2 * m_canvas.unit)));
        p.drawLine(QPointF(0, h * 0.9), QPointF(w * 0.5, meet));
        p.drawLine(QPointF(w * 0.5, meet), QPointF(w, h * 0.9));
        // At 0.4 w the wall meets the floor at 0.74 h, so a line at 0.84 h lies well out on the
        // floor.
        return {h * 0.84, w * 0.4, w * 0.6, h * 0.5};
    }
    case Setting::Stage: {
        QPainter p(&m_canvas.image);
        p.setPen(Qt::NoPen);
        const double edge = h * 0.66;
        // Curtains in heavy folds.
        const QColor velvet = r.place.settingColour.value_or(QColor(0x7a1526));
        for (int i = 0; i < 16; ++i) {
            QLinearGradient fold(w * i / 16.0, 0, w * (i + 1) / 16.0, 0);
            fold.setColorAt(0, velvet.darker(200));
            fold.setColorAt(0.5, velvet.darker(120));
            fold.setColorAt(1, velvet.darker(220));
            p.setBrush(fold);
            // The extra pixel of width overlaps the next fold and hides seams where w / 16 is not
            // whole.
            p.drawRect(QRectF(w * i / 16.0, 0, w / 16.0 + 1, edge));
        }
        const QColor boards = QColor(0x6b4426);
        QLinearGradient g(0, edge, 0, h);
        g.setColorAt(0, boards.darker(150));
        g.setColorAt(1, boards.darker(110));
        p.setBrush(g);
        p.drawRect(QRectF(0, edge, w, h - edge));
        // Spotlights: beams from above meeting in bright pools where the things stand.
        const int beams = rng.integer(2, 3);
        for (int i = 0; i < beams; ++i) {
            // Two beams start at 0.2 and 0.8 of the width, three at 0.15, 0.5 and 0.85, all
            // slightly above the image so that their source is out of sight.
            const QPointF from(w * (beams == 2 ? 0.2 + 0.6 * i : 0.15 + 0.35 * i), -h * 0.02);
            const QPointF to(w * rng.range(0.42, 0.58), h * 0.86);
            QPainterPath beam;
            beam.moveTo(from + QPointF(-w * 0.02, 0));
            beam.lineTo(from + QPointF(w * 0.02, 0));
            beam.lineTo(to + QPointF(w * 0.2, 0));
            beam.lineTo(to + QPointF(-w * 0.2, 0));
            beam.closeSubpath();
            QLinearGradient light(from, to);
            light.setColorAt(0, withAlpha(QColor(0xfff3d0), 0.45));
            light.setColorAt(1, withAlpha(QColor(0xfff3d0), 0.12));
            p.setBrush(light);
            p.drawPath(beam);
        }
        QRadialGradient pool(QPointF(w * 0.5, h * 0.86), w * 0.34);
        pool.setColorAt(0, withAlpha(QColor(0xfff1c8), 0.55));
        pool.setColorAt(1, withAlpha(QColor(0xfff1c8), 0));
        p.setBrush(pool);
        p.drawEllipse(QPointF(w * 0.5, h * 0.86), w * 0.4, h * 0.1);
        return {h * 0.86, w * 0.25, w * 0.75, h * 0.6};
    }
    case Setting::Room:
    case Setting::Outdoors: {
        const double top = h * 0.68;
        // A fireplace takes the place of the window.
        wall(rng, top, r.place.support != Place::Support::Fireplace);
        floor(top);
        QPainter p(&m_canvas.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The index is drawn whatever the list holds; if there are fewer than three blossom
        // colours, a missing one becomes the default red.
        const QColor rug = lit(r.blossoms.value(rng.integer(0, 2), QColor(0x9a3040)).darker(130));
        p.setBrush(rug);
        p.drawEllipse(QPointF(w * 0.5, h * 0.88), w * 0.42, h * 0.08);
        return {h * 0.88, w * 0.2, w * 0.8, h * 0.55};
    }
    }
    // Each case above returns, so this is reached only by a setting value outside them; nothing is
    // painted and the full width is offered.
    return {h * 0.9, 0, double(w), h * 0.5};
}

// Call it after the things under the table are painted, with the Stand that paint() returned,
// since it draws over them.
void RoomPainter::tableOver(const Stand &stand)
{
    const SceneRecipe &r = m_canvas.recipe;
    const double w = m_canvas.w;
    QPainter p(&m_canvas.image);
    p.setPen(Qt::NoPen);
    const QColor wood = lit(r.place.settingColour.value_or(QColor(0x9a6a40)));
    // For the Stand of the under-table case this is 0.93 h - 0.36 h - 0.06 h = 0.51 h. The slab
    // ends at 0.56 h, leaving 0.01 h above the tallest thing.
    const double top = stand.y - stand.tallest - m_canvas.h * 0.06;
    const double thick = m_canvas.h * 0.05;
    p.setBrush(wood.lighter(110));
    p.drawRect(QRectF(w * 0.08, top - thick * 0.8, w * 0.84, thick * 0.8));
    p.setBrush(wood.darker(130));
    p.drawRect(QRectF(w * 0.06, top, w * 0.88, thick));
    // The legs run 0.01 h past the standing line, so the table's feet come slightly nearer the eye
    // than the things under it.
    for (double x : {w * 0.1, w * 0.86})
        p.drawRect(QRectF(x, top + thick, w * 0.04, stand.y - top - thick + m_canvas.h * 0.01));
}
