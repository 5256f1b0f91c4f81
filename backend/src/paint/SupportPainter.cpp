/*
 * Paints the object that holds or frames the subject in two passes, with the subject drawn between
 * them. before() paints the part that belongs behind and returns the Stand on which the subject is
 * then placed; after() paints the part that must cover it. For pots, vases, bowls and baskets,
 * before() stores the container's box in m_container and after() draws its front from that box, so
 * before() has to run first on the same painter and with the same recipe. A bridge or a fence is
 * painted in one pass only, chosen by the relation in the recipe. Base colours mostly pass through
 * material(), so both passes agree on colour and light.
 */
#include "paint/SupportPainter.h"

#include "paint/Canvas.h"
#include "paint/ColourMath.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

using namespace ColourMath;
using Support = Place::Support;
using Relation = Place::Relation;

// Only a reference is kept, so the canvas must outlive this painter.
SupportPainter::SupportPainter(Canvas &canvas)
    : m_canvas(canvas)
{
}

// The support's own colour (named, or its material's), in the scene's light.
QColor SupportPainter::material(const QColor &fallback) const
{
    // A colour named for the support replaces the fallback wherever this is called, so it also
    // tints secondary parts such as the leaves on a branch.
    const SceneRecipe &r = m_canvas.recipe;
    const QColor c = r.place.supportColour.value_or(fallback);
    switch (r.time) {
    case TimeOfDay::Day:
        return c;
    case TimeOfDay::Dawn:
    case TimeOfDay::Sunset:
        return mix(c, r.glowColour, 0.2).darker(112);
    case TimeOfDay::Night:
        // Indoors the night shade is a warm dark brown at 40 percent; outdoors the colour goes
        // halfway to the top of the sky, so the object sinks into the same darkness as the scene.
        return r.place.indoors() ? mix(c, QColor(0x2a1c14), 0.4) : mix(c, r.skyTop, 0.5);
    }
    return c;
}

// Branches that place the subject on the support build a new Stand in the order y, left, right,
// tallest; the others hand back `ground` unchanged. Sizes come from `ground` for things that rest
// on it, and from the canvas for large scenery such as the sofa or the pier, which ignores where
// the ground was.
Stand SupportPainter::before(Rng &rng, const Stand &ground)
{
    const SceneRecipe &r = m_canvas.recipe;
    const double w = m_canvas.w, h = m_canvas.h;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double mid = (ground.left + ground.right) / 2;
    switch (r.place.support) {
    case Support::None:
        return ground;
    case Support::Pot:
    case Support::Vase:
    case Support::Bowl:
    case Support::Basket: {
        const bool vase = r.place.support == Support::Vase;
        // Sizes follow the tallest subject the ground allows. With tallest 500, a pot is 180 high
        // and 180 wide, a vase 250 by 155, an opaque bowl 180 by 350 and a basket 180 by 450.
        const double height = ground.tallest * (vase ? 0.5 : 0.36);
        const double width = r.place.support == Support::Basket ? ground.tallest * 0.9
            : r.place.support == Support::Bowl                  ? ground.tallest * 0.7
                                                                : height * (vase ? 0.62 : 1.0);
        // The box rests on the ground line, centred between the stand's ends. after() reads it
        // again, so any change of shape must be stored here and not kept local.
        m_container = QRectF(mid - width / 2, ground.y - height, width, height);
        // A glass bowl shows the whole thing inside it, floating in its water.
        if (r.place.support == Support::Bowl && r.place.glassSupport) {
            // The box becomes a square, so after() draws a full circle from it. The water starts
            // 12 percent below its top. With width 350 the subject gets a base 63 above the ground
            // and a height of 192.5, so its top is about 256 up, below the water's upper edge at
            // 308.
            m_container = QRectF(mid - width / 2, ground.y - width, width, width);
            p.setBrush(withAlpha(mix(QColor(0x8fd0ea), r.skyMiddle, 0.2), 0.35));
            p.drawEllipse(m_container.adjusted(0, width * 0.12, 0, 0));
            return {m_container.bottom() - width * 0.18, mid - width * 0.1, mid + width * 0.1, width * 0.55};
        }
        if (r.place.support == Support::Basket) {
            // Its handle arches behind what it holds.
            p.setPen(QPen(material(QColor(0xc29a5c)).darker(115), width * 0.05));
            p.setBrush(Qt::NoBrush);
            // Arc angles are in sixteenths of a degree, so 0 to 180 * 16 draws just the upper half
            // of the ellipse.
            p.drawArc(m_container.adjusted(width * 0.1, -height * 1.1, -width * 0.1, -height * 0.2), 0, 180 * 16);
        }
        // How far below the rim the subject's base sits; the front drawn by after() hides that
        // part. The height returned grows by the same amount, so the subject's top stays where it
        // would be without a container. For a pot 180 high and tallest 500, the base is 81 above
        // the ground and the height 419, which again reaches 500.
        const double inside = vase ? height * 0.08 : height * 0.55;
        return {m_container.top() + inside, mid - width * (vase ? 0.1 : 0.3), mid + width * (vase ? 0.1 : 0.3),
            ground.tallest - height + inside};
    }
    case Support::Plate: {
        // The plate is limited both by the canvas and by the width of the stand, so it fits on a
        // narrow table. Shadow, rim and inner dish are painted in that order, each over the last,
        // and the subject stands slightly in front of the centre.
        const double width = std::min(w * 0.75, (ground.right - ground.left) * 0.95);
        const QRectF plate(mid - width / 2, ground.y - width * 0.12, width, width * 0.24);
        const QColor china = material(QColor(0xf3f1ec));
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(plate.translated(0, width * 0.02));
        p.setBrush(china.darker(108));
        p.drawEllipse(plate);
        p.setBrush(china);
        p.drawEllipse(plate.adjusted(width * 0.1, width * 0.025, -width * 0.1, -width * 0.025));
        return {ground.y + width * 0.02, mid - width * 0.3, mid + width * 0.3, ground.tallest * 0.7};
    }
    case Support::Branch: {
        const bool fromLeft = rng.chance(0.5);
        const double y = h * 0.66;
        const QColor bark = material(mix(QColor(0x5a3d26), r.landNear, 0.2));
        QPainterPath limb;
        // The thick end starts 5 percent outside the canvas so that its cut edge is not seen. From
        // there the upper and lower curves run to the same point at x1, which makes the limb
        // taper.
        const double x0 = fromLeft ? -w * 0.05 : w * 1.05, x1 = fromLeft ? w * 0.85 : w * 0.15;
        limb.moveTo(x0, y - h * 0.03);
        limb.quadTo(w * 0.5, y - h * 0.045, x1, y - h * 0.005);
        limb.quadTo(w * 0.5, y + h * 0.01, x0, y + h * 0.035);
        limb.closeSubpath();
        p.setBrush(bark);
        p.drawPath(limb);
        for (int i = 0; i < 9; ++i) {
            const double x = rng.range(0.1, 0.9) * w;
            QColor leaf = mix(QColor(0x4f8f3a), r.glowColour, 0.15);
            // In autumn the leaf takes the colour at index promptBlossoms, the first one after
            // those the prompt named. If the list ends before that index, value() falls back to
            // the green.
            if (r.autumn)
                leaf = r.blossoms.value(r.promptBlossoms, leaf);
            p.setBrush(material(leaf));
            p.drawEllipse(QPointF(x, y + rng.range(-0.06, 0.05) * h), w * 0.035, h * 0.018);
        }
        // At mid-span the limb's upper edge lies about 0.031 h above y, so a base at 0.025 h sinks
        // slightly into the bark and does not hover.
        return {y - h * 0.025, w * 0.4, w * 0.6, h * 0.38};
    }
    case Support::Iceberg: {
        // The horizon is a fraction of the height. With horizon 0.5 the ice surface lies at 0.725
        // h, well inside the water.
        const double top = r.horizon * h + (h - r.horizon * h) * 0.45;
        const QColor ice = material(QColor(0xeef6fb));
        QPainterPath berg;
        berg.moveTo(mid - w * 0.36, top + h * 0.1);
        berg.lineTo(mid - w * 0.28, top);
        berg.lineTo(mid - w * 0.1, top - h * 0.012);
        berg.lineTo(mid + w * 0.16, top + h * 0.004);
        berg.lineTo(mid + w * 0.3, top - h * 0.02);
        berg.lineTo(mid + w * 0.38, top + h * 0.1);
        berg.closeSubpath();
        QLinearGradient g(0, top, 0, top + h * 0.1);
        g.setColorAt(0, ice);
        g.setColorAt(1, mix(ice, QColor(0x7fb6d8), 0.5));
        p.setBrush(g);
        p.drawPath(berg);
        // A half-transparent ellipse of watery ice lies over the straight lower edge of the berg
        // and softens the line where it meets the sea.
        p.setBrush(withAlpha(mix(ice, r.water, 0.5), 0.5));
        p.drawEllipse(QPointF(mid, top + h * 0.12), w * 0.4, h * 0.04);
        return {top + h * 0.02, mid - w * 0.22, mid + w * 0.22, h * 0.36};
    }
    case Support::Pier: {
        const double far = r.horizon * h + h * 0.04;
        const QColor wood = material(QColor(0x8a6040));
        QPainterPath deck;
        // The near end runs 2 pixels past the bottom, so no strip of water shows beneath the deck.
        deck.moveTo(w * 0.2, h + 2);
        deck.lineTo(w * 0.48, far);
        deck.lineTo(w * 0.58, far);
        deck.lineTo(w * 0.9, h + 2);
        deck.closeSubpath();
        QLinearGradient g(0, far, 0, h);
        g.setColorAt(0, wood.darker(130));
        g.setColorAt(1, wood.lighter(110));
        p.setBrush(g);
        p.drawPath(deck);
        p.setPen(QPen(withAlpha(wood.darker(170), 0.7), std::max(1.0, m_canvas.unit)));
        for (double t = 0.1; t < 1; t += 0.1) {
            // Squaring t crowds the plank gaps toward the far end as perspective does: t = 0.1
            // falls 1 percent of the way down the deck, 0.5 at 25 percent. The half width grows
            // with the same square, so the lines roughly follow the deck's slanting sides.
            const double y = far + (h - far) * t * t;
            const double half = (0.05 + 0.3 * t * t) * w;
            p.drawLine(QPointF(w * 0.53 - half, y), QPointF(w * 0.55 + half, y));
        }
        return {h * 0.86, w * 0.45, w * 0.65, h * 0.5};
    }
    case Support::Sofa: {
        const QColor cloth = material(QColor(0x4d6a8c));
        p.setBrush(cloth.darker(115));
        // Back, seat, arms and feet are painted in this order because they overlap: the seat
        // covers the foot of the back, and the arms cover the ends of the seat. The whole sofa
        // lies behind the subject, whose base at 0.7 h rests on the seat.
        p.drawRoundedRect(QRectF(w * 0.1, h * 0.4, w * 0.8, h * 0.3), w * 0.04, w * 0.04);
        p.setBrush(cloth);
        p.drawRoundedRect(QRectF(w * 0.12, h * 0.64, w * 0.76, h * 0.2), w * 0.03, w * 0.03);
        p.setBrush(cloth.darker(125));
        p.drawRoundedRect(QRectF(w * 0.04, h * 0.52, w * 0.12, h * 0.34), w * 0.04, w * 0.04);
        p.drawRoundedRect(QRectF(w * 0.84, h * 0.52, w * 0.12, h * 0.34), w * 0.04, w * 0.04);
        p.setBrush(QColor(0x3a2618));
        p.drawRect(QRectF(w * 0.12, h * 0.86, w * 0.03, h * 0.03));
        p.drawRect(QRectF(w * 0.85, h * 0.86, w * 0.03, h * 0.03));
        return {h * 0.7, w * 0.3, w * 0.7, h * 0.4};
    }
    case Support::Fireplace: {
        const QColor stone = material(QColor(0xb9ada0));
        p.setBrush(stone);
        p.drawRect(QRectF(w * 0.24, h * 0.28, w * 0.52, h * 0.4));
        p.setBrush(stone.darker(120));
        p.drawRect(QRectF(w * 0.2, h * 0.26, w * 0.6, h * 0.04));
        p.setBrush(QColor(0x1a1210));
        p.drawRect(QRectF(w * 0.34, h * 0.4, w * 0.32, h * 0.28));
        // The outermost colour has zero alpha, so the glow fades into the dark opening without a
        // visible rim. The subject is placed lower, at 0.93 h, on the floor in front of the
        // hearth.
        QRadialGradient fire(QPointF(w * 0.5, h * 0.64), w * 0.14);
        fire.setColorAt(0, QColor(0xfff0a0));
        fire.setColorAt(0.5, QColor(0xff8a2a));
        fire.setColorAt(1, withAlpha(QColor(0xc0300a), 0));
        p.setBrush(fire);
        p.drawEllipse(QPointF(w * 0.5, h * 0.62), w * 0.13, h * 0.09);
        return {h * 0.93, w * 0.3, w * 0.7, h * 0.45};
    }
    case Support::Bridge: {
        // A subject passing under the bridge must be covered by it, so the drawing is left to
        // after() and the ground stays in force.
        if (r.place.relation == Relation::Under)
            return ground;
        // The piers reach at least 0.05 h below the horizon, so they stand in front of it: horizon
        // 0.5 gives a foot at 0.78 h, horizon 0.8 one at 0.85 h.
        const double deck = h * 0.6, foot = std::max(h * 0.78, r.horizon * h + h * 0.05);
        const QColor stone = material(QColor(0xa49b8e));
        QPainterPath body;
        body.addRect(QRectF(-2, deck, w + 4, foot - deck));
        for (int i = 0; i < 3; ++i) {
            const double cx = w * (0.17 + 0.33 * i);
            QPainterPath arch;
            // The ellipse is centred on the foot line, so only its upper half cuts into the stone
            // and a quarter of the height remains above the crown. Subtracting it leaves a real
            // hole through which the scene already painted stays visible.
            arch.addEllipse(QPointF(cx, foot), w * 0.13, (foot - deck) * 0.75);
            body = body.subtracted(arch);
        }
        p.setBrush(stone);
        p.drawPath(body);
        p.setBrush(stone.darker(125));
        p.drawRect(QRectF(-2, deck - h * 0.03, w + 4, h * 0.03));
        return {deck - h * 0.03, w * 0.2, w * 0.8, h * 0.3};
    }
    case Support::Fence: {
        // A fence in front of the subject needs the subject's final box, so that case waits for
        // after().
        if (r.place.relation == Relation::Behind)
            return ground;
        // The posts end a tenth of the subject's height above the ground line, which sets the
        // fence farther back than the subject.
        const double y = ground.y - ground.tallest * 0.1;
        const QColor wood = material(QColor(0x8a6a48));
        p.setBrush(wood);
        for (double x = w * 0.02; x < w; x += w * 0.12)
            p.drawRect(QRectF(x, y - h * 0.16, w * 0.025, h * 0.16));
        p.drawRect(QRectF(0, y - h * 0.13, w, h * 0.018));
        p.drawRect(QRectF(0, y - h * 0.06, w, h * 0.018));
        return ground;
    }
    }
    return ground;
}

// `things` matters only to a bridge overhead and a fence in front, which are fitted to what was
// really drawn. The container cases rely on m_container instead.
void SupportPainter::after(Rng &rng, const QRectF &things)
{
    Q_UNUSED(rng);
    const SceneRecipe &r = m_canvas.recipe;
    const double w = m_canvas.w, h = m_canvas.h;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF c = m_container;
    switch (r.place.support) {
    case Support::Pot: {
        const QColor clay = material(QColor(0xc4663e));
        QPainterPath pot;
        // The tapering body starts at 18 percent of the height and the full-width rim ends at 20
        // percent, so the two overlap and leave no gap. The subject's base, at 55 percent, is
        // covered by the body.
        pot.moveTo(c.left() + c.width() * 0.05, c.top() + c.height() * 0.18);
        pot.lineTo(c.right() - c.width() * 0.05, c.top() + c.height() * 0.18);
        pot.lineTo(c.right() - c.width() * 0.18, c.bottom());
        pot.lineTo(c.left() + c.width() * 0.18, c.bottom());
        pot.closeSubpath();
        QLinearGradient g(c.left(), 0, c.right(), 0);
        g.setColorAt(0, clay.lighter(112));
        g.setColorAt(1, clay.darker(130));
        p.setBrush(g);
        p.drawPath(pot);
        p.setBrush(clay.lighter(105));
        p.drawRect(QRectF(c.left(), c.top(), c.width(), c.height() * 0.2));
        break;
    }
    case Support::Vase: {
        // Glass changes the fallback tint, and the lower opacity below lets the stems show
        // through; a named colour still replaces either tint.
        const QColor glaze = material(r.place.glassSupport ? QColor(0xbfe3ef) : QColor(0x3f6fa8));
        QPainterPath vase;
        vase.moveTo(c.center().x() - c.width() * 0.2, c.top());
        // The control points lie outside the box by a tenth of its width, which swells the belly
        // below a neck 0.4 of the width across. The second curve mirrors the first, running back
        // up to the neck.
        vase.cubicTo(c.center().x() - c.width() * 0.2, c.top() + c.height() * 0.3, c.left() - c.width() * 0.1,
            c.top() + c.height() * 0.45, c.left() + c.width() * 0.08, c.bottom());
        vase.lineTo(c.right() - c.width() * 0.08, c.bottom());
        vase.cubicTo(c.right() + c.width() * 0.1, c.top() + c.height() * 0.45, c.center().x() + c.width() * 0.2,
            c.top() + c.height() * 0.3, c.center().x() + c.width() * 0.2, c.top());
        vase.closeSubpath();
        QLinearGradient g(c.left(), 0, c.right(), 0);
        g.setColorAt(0, glaze.lighter(120));
        g.setColorAt(1, glaze.darker(135));
        p.setBrush(g);
        if (r.place.glassSupport)
            p.setOpacity(0.7);
        p.drawPath(vase);
        break;
    }
    case Support::Bowl: {
        if (r.place.glassSupport) {
            // This front pane has to stay faint, since the subject is already inside: a bright
            // outline, an 18 percent wash and one highlight are enough to suggest glass.
            p.setPen(QPen(withAlpha(QColor(0xffffff), 0.7), std::max(1.5, c.width() * 0.025)));
            p.setBrush(withAlpha(QColor(0xd8f0ff), 0.18));
            p.drawEllipse(c);
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(QColor(0xffffff), 0.45));
            p.drawEllipse(QRectF(c.left() + c.width() * 0.15, c.top() + c.height() * 0.15, c.width() * 0.12, c.height() * 0.3));
            break;
        }
        const QColor glaze = material(QColor(0xe9e4da));
        QPainterPath bowl;
        bowl.moveTo(c.left(), c.top());
        // A cubic curve reaches only three quarters of the way to control points at equal depth.
        // Placing them at 1.3 times the height therefore puts the lowest point at 0.975 of it,
        // just above the ground line.
        bowl.cubicTo(c.left(), c.bottom() + c.height() * 0.3, c.right(), c.bottom() + c.height() * 0.3, c.right(), c.top());
        bowl.closeSubpath();
        p.setBrush(glaze);
        p.drawPath(bowl);
        break;
    }
    case Support::Basket: {
        // The fallback must match the one before() uses for the handle, or the basket's two parts
        // would differ in colour.
        const QColor wicker = material(QColor(0xc29a5c));
        QPainterPath basket;
        basket.moveTo(c.left(), c.top());
        basket.lineTo(c.right(), c.top());
        basket.lineTo(c.right() - c.width() * 0.08, c.bottom());
        basket.lineTo(c.left() + c.width() * 0.08, c.bottom());
        basket.closeSubpath();
        p.setBrush(wicker);
        p.drawPath(basket);
        p.setPen(QPen(wicker.darker(135), std::max(1.0, c.height() * 0.04)));
        for (double y = c.top() + c.height() * 0.2; y < c.bottom(); y += c.height() * 0.2)
            p.drawLine(QPointF(c.left() + c.width() * 0.04, y), QPointF(c.right() - c.width() * 0.04, y));
        // The weave left a pen set; without clearing it the rim would get a dark outline. The rim
        // is painted last and hides the straight top edge of the basket.
        p.setPen(Qt::NoPen);
        p.setBrush(wicker.lighter(110));
        p.drawRect(QRectF(c.left() - c.width() * 0.02, c.top() - c.height() * 0.06, c.width() * 1.04, c.height() * 0.12));
        break;
    }
    case Support::Bridge: {
        if (r.place.relation != Relation::Under)
            break;
        // The arch spans the thing under it.
        const QColor stone = material(QColor(0xa49b8e));
        // The deck keeps 0.14 h above the subject but stops at 0.04 h, which leaves room on the
        // canvas for the 0.03 h parapet.
        const double deck = std::max(h * 0.04, things.top() - h * 0.14);
        // The stone ends a tenth of the subject's height above its lowest edge, so the foot of the
        // subject is left uncovered.
        const double water = things.bottom() - things.height() * 0.1;
        QPainterPath body;
        body.addRect(QRectF(-2, deck, w + 4, water - deck));
        QPainterPath arch;
        // This is half the opening's width, so the arch is at least 1.6 times as wide as the
        // subject. With h 1000 and a subject from 300 to 700, the deck is at 160, the springing
        // line at 660 and the crown at 220, which leaves 80 above the subject.
        const double span = std::max(things.width() * 0.8, w * 0.22);
        arch.addEllipse(QPointF(things.center().x(), water), span, water - deck - h * 0.06);
        body = body.subtracted(arch);
        p.setBrush(stone);
        p.drawPath(body);
        p.setBrush(stone.darker(125));
        p.drawRect(QRectF(-2, deck - h * 0.03, w + 4, h * 0.03));
        break;
    }
    case Support::Fence: {
        if (r.place.relation != Relation::Behind)
            break;
        const QColor wood = material(QColor(0x8a6a48));
        // The fence hides the lower half of the subject and leaves the upper half showing over it.
        // The posts go 0.03 h below the subject's feet, so they stand nearer to the viewer.
        const double top = things.bottom() - things.height() * 0.5;
        p.setBrush(wood);
        for (double x = w * 0.03; x < w; x += w * 0.16)
            p.drawRect(QRectF(x, top, w * 0.035, things.bottom() - top + h * 0.03));
        p.setBrush(wood.lighter(108));
        p.drawRect(QRectF(0, top + (things.bottom() - top) * 0.12, w, h * 0.03));
        p.drawRect(QRectF(0, top + (things.bottom() - top) * 0.6, w, h * 0.03));
        break;
    }
    default:
        break;
    }
}
