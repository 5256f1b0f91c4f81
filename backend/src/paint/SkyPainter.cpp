/*
 * Paints the sky onto the canvas image from back to front: a gradient first, then light, stars,
 * sun or moon, and clouds on top. The scene recipe decides which layers appear and in what
 * colours, while the random stream passed in places their details, so the order of draws shapes
 * the picture. Stars and discs are drawn by a painter on the image itself, soft light through a
 * SoftLayer that is merged when it goes out of scope. The two must not be open together, since Qt
 * allows an image one active painter at a time.
 */
#include "paint/SkyPainter.h"

#include "paint/Canvas.h"
#include "paint/ColourMath.h"
#include "paint/SoftLayer.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

using namespace ColourMath;

SkyPainter::SkyPainter(Canvas &canvas)
    : m_canvas(canvas)
{
}

void SkyPainter::paint(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    gradient();
    if (r.landscape == Landscape::Space) {
        nebula(rng);
        milkyWay(rng);
        stars(rng);
        return;
    }
    glow();
    if (r.time == TimeOfDay::Night) {
        // The chance stands first so that it is drawn on cloudy nights too. With the operands
        // swapped, a night of 0.5 cloudiness or more would skip the draw and its stars would fall
        // elsewhere.
        if (rng.chance(0.45) && r.cloudiness < 0.5)
            milkyWay(rng);
        stars(rng);
        if (r.motifs.contains(Motif::Aurora))
            aurora(rng);
    } else if (r.time == TimeOfDay::Dawn || r.time == TimeOfDay::Sunset) {
        Rng faint = rng.fork(7);
        if (r.time == TimeOfDay::Sunset && r.cloudiness < 0.4)
            stars(faint);
    }
    // Synthwave gets its own sun even at night or when sunVisible is false, and that sun takes
    // nothing from the random stream.
    if (r.treatment == Treatment::Synthwave)
        synthwaveSun();
    else if (r.sunVisible)
        sunOrMoon(rng);
    clouds(rng);
}

void SkyPainter::gradient()
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    // The three stops span the sky from the top edge to the horizon. Below it the gradient keeps
    // its last colour, so the rest of the image is filled with skyHorizon. The floor of 1 keeps
    // the gradient from having no length when the horizon lies at the top edge.
    QLinearGradient g(0, 0, 0, std::max(1.0, m_canvas.horizonY));
    g.setColorAt(0.0, r.skyTop);
    g.setColorAt(0.55, r.skyMiddle);
    g.setColorAt(1.0, r.skyHorizon);
    p.fillRect(m_canvas.image.rect(), g);
}

void SkyPainter::glow()
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    const QPointF centre(r.sun.x() * m_canvas.w, r.sun.y() * m_canvas.h);
    const double radius = std::max(m_canvas.w, m_canvas.h) * (r.time == TimeOfDay::Day ? 0.45 : 0.75);
    QRadialGradient g(centre, radius);
    const double strength = r.time == TimeOfDay::Night ? 0.18 : (r.time == TimeOfDay::Day ? 0.35 : 0.6);
    g.setColorAt(0.0, withAlpha(r.glowColour, strength));
    g.setColorAt(0.35, withAlpha(r.glowColour, strength * 0.4));
    g.setColorAt(1.0, withAlpha(r.glowColour, 0.0));
    p.fillRect(QRectF(0, 0, m_canvas.w, m_canvas.horizonY + 2), g);

    // A warm band along the horizon at the ends of the day.
    if (r.time == TimeOfDay::Sunset || r.time == TimeOfDay::Dawn) {
        QLinearGradient band(0, m_canvas.horizonY - m_canvas.h * 0.18, 0, m_canvas.horizonY);
        band.setColorAt(0.0, withAlpha(r.glowColour, 0.0));
        band.setColorAt(1.0, withAlpha(r.glowColour, 0.45));
        p.fillRect(QRectF(0, m_canvas.horizonY - m_canvas.h * 0.18, m_canvas.w, m_canvas.h * 0.18 + 1), band);
    }
}

void SkyPainter::sunOrMoon(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(r.sun.x() * m_canvas.w, r.sun.y() * m_canvas.h);
    const double radius = r.sunRadius * std::min(m_canvas.w, m_canvas.h);

    // The halo reaches its glowColour stop at 0.3 of its own radius. That is 0.96 of the disc's
    // radius (0.3 × 3.2), just inside the rim, so once the disc is drawn on top only the fading
    // glowColour part shows.
    QRadialGradient halo(centre, radius * 3.2);
    halo.setColorAt(0.0, withAlpha(r.sunColour, 0.55));
    halo.setColorAt(0.3, withAlpha(r.glowColour, 0.25));
    halo.setColorAt(1.0, withAlpha(r.glowColour, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, radius * 3.2, radius * 3.2);

    if (r.time == TimeOfDay::Night) {
        QRadialGradient disc(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.4);
        disc.setColorAt(0.0, r.sunColour.lighter(108));
        disc.setColorAt(1.0, mix(r.sunColour, r.skyMiddle, 0.35));
        p.setBrush(disc);
        p.drawEllipse(centre, radius, radius);
        // Maria: a few soft grey patches.
        p.setClipRegion(
            QRegion(QRectF(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2).toRect(),
                QRegion::Ellipse));
        for (int i = 0; i < 7; ++i) {
            // A patch centre can lie 0.85 radii out (0.6 on both axes) and reach another 0.35,
            // which is past the rim. The elliptical clip cuts off what would spill onto the sky.
            const QPointF at = centre + QPointF(rng.range(-0.6, 0.6) * radius, rng.range(-0.6, 0.6) * radius);
            const double size = rng.range(0.12, 0.35) * radius;
            p.setBrush(withAlpha(mix(r.sunColour, QColor(0x6d7486), 0.6), 0.22));
            p.drawEllipse(at, size, size * rng.range(0.7, 1.0));
        }
    } else {
        QRadialGradient disc(centre, radius);
        disc.setColorAt(0.0, QColor(0xffffff));
        disc.setColorAt(0.7, r.sunColour);
        disc.setColorAt(1.0, mix(r.sunColour, r.glowColour, 0.5));
        p.setBrush(disc);
        p.drawEllipse(centre, radius, radius);
    }
}

void SkyPainter::synthwaveSun()
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = std::min(m_canvas.w, m_canvas.h) * 0.24;
    // The recipe's sun position and size play no part: this sun is centred across the picture, its
    // middle 0.35 radii above the horizon.
    const QPointF centre(m_canvas.w * 0.5, m_canvas.horizonY - radius * 0.35);
    QRadialGradient halo(centre, radius * 2.2);
    halo.setColorAt(0.0, withAlpha(r.glowColour, 0.6));
    halo.setColorAt(1.0, withAlpha(r.glowColour, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, radius * 2.2, radius * 2.2);

    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    // Bands cut out of the lower half, thicker toward the horizon.
    QPainterPath cuts;
    // The strips left standing stay 0.1 radii high while the gaps grow by 1.35 each time: 0.04,
    // 0.054, 0.073 and so on. Cuts begin at 0, 0.14, 0.29, 0.47, 0.67 and 0.90 radii below the
    // centre; the next would begin at 1.18, so the loop stops after six.
    double y = centre.y();
    double gap = radius * 0.04;
    while (y < centre.y() + radius) {
        cuts.addRect(QRectF(centre.x() - radius, y, radius * 2, gap));
        y += gap + radius * 0.1;
        gap *= 1.35;
    }
    QLinearGradient fill(0, centre.y() - radius, 0, centre.y() + radius);
    fill.setColorAt(0.0, r.sunColour);
    fill.setColorAt(1.0, r.accent2);
    p.setBrush(fill);
    p.drawPath(disc.subtracted(cuts));
}

void SkyPainter::stars(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const bool dusk = r.time != TimeOfDay::Night;
    const int n = m_canvas.count(dusk ? 60 : (r.landscape == Landscape::Space ? 700 : 420), 0.6);
    const double limit = (r.landscape == Landscape::Space ? 1.0 : r.horizon * 0.92) * m_canvas.h;
    for (int i = 0; i < n; ++i) {
        const double x = rng.uniform() * m_canvas.w;
        // Denser high up, thinning toward the horizon where the air is thick.
        const double y = std::pow(rng.uniform(), 1.4) * limit;
        // The power of 1.4 above puts about half the stars in the top 38% of the range. The fade
        // works the same way: at night from full strength at the top to 0.4 at the limit, at dusk
        // from 0.35 to nothing.
        const double fade = dusk ? 0.35 * (1.0 - y / limit) : 1.0 - 0.6 * (y / limit);
        const double size = (rng.chance(0.04) ? rng.range(1.2, 2.0) : rng.range(0.35, 0.9)) * m_canvas.unit;
        QColor c
            = rng.chance(0.2) ? QColor(0xffe2c0) : (rng.chance(0.3) ? QColor(0xc8d8ff) : QColor(0xffffff));
        p.setBrush(withAlpha(c, fade * rng.range(0.45, 1.0)));
        p.drawEllipse(QPointF(x, y), size, size);
        // Small stars end at 0.9 units and large ones begin at 1.2, so this threshold picks out
        // the large ones, about one star in 25, for a halo five times their size.
        if (size > 1.15 * m_canvas.unit && !dusk) {
            QRadialGradient g(QPointF(x, y), size * 5);
            g.setColorAt(0, withAlpha(c, 0.35));
            g.setColorAt(1, withAlpha(c, 0));
            p.setBrush(g);
            p.drawEllipse(QPointF(x, y), size * 5, size * 5);
        }
    }
}

void SkyPainter::milkyWay(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    const QPointF a(rng.range(-0.1, 0.4) * m_canvas.w, rng.range(-0.05, 0.2) * m_canvas.h);
    const QPointF b(rng.range(0.6, 1.1) * m_canvas.w, rng.range(0.3, 0.6) * m_canvas.horizonY);
    {
        // The block ends the layer before the next painter opens on the image. The layer is merged
        // by a painter of its own, which could not start while another was active there.
        SoftLayer layer(m_canvas.image);
        layer.setBlend(QPainter::CompositionMode_Plus);
        QPainter &p = layer.painter();
        p.setPen(Qt::NoPen);
        // Inside the layer, Plus makes overlapping blobs add up, so many at 0.06 alpha grow into a
        // bright core. setBlend only governs how the finished layer meets the picture.
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        const int blobs = m_canvas.count(70, 0.5);
        for (int i = 0; i < blobs; ++i) {
            const double t = rng.uniform();
            const QPointF centre
                = a + (b - a) * t + QPointF(rng.gaussian(), rng.gaussian()) * 22 * m_canvas.unit;
            const double radius = rng.range(20, 55) * m_canvas.unit;
            QRadialGradient g(centre, radius);
            const QColor c = mix(QColor(0xbfc8ff), r.accent, rng.range(0, 0.3));
            g.setColorAt(0, withAlpha(c, 0.06));
            g.setColorAt(1, withAlpha(c, 0));
            p.setBrush(g);
            p.drawEllipse(centre, radius, radius);
        }
    }
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int dust = m_canvas.count(900, 0.8);
    for (int i = 0; i < dust; ++i) {
        const double t = rng.uniform();
        const QPointF at = a + (b - a) * t + QPointF(rng.gaussian(), rng.gaussian()) * 18 * m_canvas.unit;
        p.setBrush(withAlpha(QColor(0xffffff), rng.range(0.1, 0.5)));
        const double s = rng.range(0.25, 0.6) * m_canvas.unit;
        p.drawEllipse(at, s, s);
    }
}

void SkyPainter::nebula(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    {
        // This layer must be merged before the dust layer below is made. Were both to live to the
        // end of the method, they would be destroyed in reverse order and the light would be added
        // on top of the dust lanes.
        SoftLayer layer(m_canvas.image);
        layer.setBlend(QPainter::CompositionMode_Plus);
        QPainter &p = layer.painter();
        p.setPen(Qt::NoPen);
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        // A wide haze of both colours first, so the clouds sit in light rather than in black.
        for (int i = 0; i < 10; ++i) {
            const QPointF at(rng.range(-0.1, 1.1) * m_canvas.w, rng.range(-0.1, 1.1) * m_canvas.h);
            const double radius = rng.range(120, 280) * m_canvas.unit;
            const QColor c = mix(r.accent, r.accent2, rng.uniform());
            QRadialGradient g(at, radius);
            g.setColorAt(0, withAlpha(c, 0.12));
            g.setColorAt(1, withAlpha(c, 0));
            p.setBrush(g);
            p.drawEllipse(at, radius, radius);
        }
        // A few curving arms of soft light in the two accent colours.
        const int arms = rng.integer(3, 4);
        for (int arm = 0; arm < arms; ++arm) {
            QPointF at(rng.range(0.1, 0.9) * m_canvas.w, rng.range(0.1, 0.9) * m_canvas.h);
            double heading = rng.range(0, 6.283);
            const int blobs = m_canvas.count(110, 0.5);
            for (int i = 0; i < blobs; ++i) {
                // Each arm is a random walk. The heading turns by at most 0.45 radians a step and
                // the point moves 8 units, far less than a blob's radius of 20 to 110, so the
                // blobs merge into one bending trail.
                heading += rng.range(-0.45, 0.45);
                at += QPointF(std::cos(heading), std::sin(heading)) * 8.0 * m_canvas.unit;
                const double radius = rng.range(20, 110) * m_canvas.unit;
                const QColor c = mix(r.accent, r.accent2, (std::sin(i * 0.08 + arm) + 1) / 2);
                QRadialGradient g(at, radius);
                g.setColorAt(0, withAlpha(c, 0.22));
                g.setColorAt(0.5, withAlpha(c, 0.09));
                g.setColorAt(1, withAlpha(c, 0));
                p.setBrush(g);
                p.drawEllipse(at, radius, radius);
            }
        }
    }
    // Dark dust lanes across the glow.
    SoftLayer layer(m_canvas.image);
    // This layer keeps the default SourceOver because Plus can only brighten, while the lanes have
    // to cover the light with the sky's own colour.
    QPainter &p = layer.painter();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_canvas.count(14, 0.3); ++i) {
        const QPointF at(rng.uniform() * m_canvas.w, rng.uniform() * m_canvas.h);
        const double radius = rng.range(30, 80) * m_canvas.unit;
        QRadialGradient g(at, radius * 1.6);
        g.setColorAt(0, withAlpha(r.skyTop, 0.22));
        g.setColorAt(1, withAlpha(r.skyTop, 0));
        p.setBrush(g);
        p.drawEllipse(at, radius * 1.6, radius * 0.6);
    }
}

void SkyPainter::aurora(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    // A reduction of 2 instead of the default 4 keeps apart rays that are only about two units
    // wide.
    SoftLayer layer(m_canvas.image, 2);
    layer.setBlend(QPainter::CompositionMode_Plus);
    QPainter &p = layer.painter();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    const QColor colours[] = {QColor(0x3dffa8), QColor(0x37d5ff), mix(QColor(0xb04dff), r.accent, 0.3)};
    for (int band = 0; band < 3; ++band) {
        const double base = m_canvas.horizonY * rng.range(0.28, 0.5);
        const double height = m_canvas.h * rng.range(0.12, 0.22);
        const double phase = rng.range(0, 6.283);
        const double frequency = rng.range(1.5, 3.5);
        const QColor c = colours[band];
        // Thin vertical rays whose foot follows a wave: the curtain look.
        const int rays = m_canvas.w / std::max(1, int(2 * m_canvas.unit));
        for (int i = 0; i < rays; ++i) {
            const double x = double(i) / rays * m_canvas.w;
            const double t = x / m_canvas.w;
            const double foot = base + std::sin(t * frequency * 3.14159 + phase) * height * 0.5
                + std::sin(t * 11 + phase * 2) * height * 0.08;
            const double strength = 0.5 + 0.5 * std::sin(t * 23 + phase * 3 + band);
            QLinearGradient g(0, foot - height, 0, foot);
            g.setColorAt(0, withAlpha(c, 0));
            g.setColorAt(0.75, withAlpha(c, 0.16 * strength));
            g.setColorAt(1, withAlpha(c, 0.4 * strength));
            p.fillRect(QRectF(x, foot - height, m_canvas.w / double(rays) + 1, height), g);
        }
    }
}

void SkyPainter::clouds(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    if (r.cloudiness <= 0.01)
        return;
    SoftLayer layer(m_canvas.image, 3);
    QPainter &p = layer.painter();
    p.setPen(Qt::NoPen);
    QColor lit;
    QColor shade;
    switch (r.time) {
    case TimeOfDay::Day:
        lit = QColor(0xffffff);
        shade = mix(r.skyMiddle, QColor(0x8a97a8), 0.5);
        break;
    case TimeOfDay::Sunset:
        lit = mix(r.glowColour, QColor(0xffe0c0), 0.4);
        shade = mix(r.skyMiddle, r.skyTop, 0.5);
        break;
    case TimeOfDay::Dawn:
        lit = mix(r.glowColour, QColor(0xfff0f0), 0.5);
        shade = mix(r.skyMiddle, QColor(0x8c7aa8), 0.5);
        break;
    case TimeOfDay::Night:
        lit = mix(r.skyHorizon, QColor(0x9aa6c8), 0.4);
        shade = mix(r.skyTop, QColor(0x1a2033), 0.5);
        break;
    }
    if (r.weather == Weather::Rain || r.weather == Weather::Snow) {
        // Rain and snow shift both tones whatever the hour, so this has to follow the switch that
        // sets them.
        lit = mix(lit, QColor(0x9aa3ad), 0.55);
        shade = mix(shade, QColor(0x4a5260), 0.5);
    }
    const double overcast = r.cloudiness;
    // Clusters grow with cloud cover and detail: cloudiness 0.3 and detail 0.5 give 2 + 3 × 1.0 =
    // 5. Once past the early return there are at least 2.
    const int clusters = int(2 + overcast * 10 * (0.7 + 0.6 * r.detail));
    for (int c = 0; c < clusters; ++c) {
        const double cy = rng.range(0.04, 0.85) * m_canvas.horizonY;
        const double cx = rng.range(-0.1, 1.1) * m_canvas.w;
        const double span = rng.range(0.25, 0.6) * m_canvas.w * (0.6 + cy / m_canvas.horizonY);
        const double thickness = rng.range(0.025, 0.06) * m_canvas.h * (0.5 + overcast);
        const int puffs = m_canvas.count(14, 0.6);
        // Two passes over the same puffs: shade first, then the lit tops over it. This int hides
        // the SoftLayer of the same name, whose painter is still reached through p.
        for (int layer = 0; layer < 2; ++layer) {
            // Restarted from the same seed in each pass, so the lit puffs land on their own
            // shadows; one stream running through both would scatter them. It also leaves rng
            // untouched, so the number of puffs does not move the later clusters.
            Rng puffRng(r.seed ^ (std::uint64_t(c) * 7919));
            for (int i = 0; i < puffs; ++i) {
                const double t = puffRng.range(-0.5, 0.5);
                const double px = cx + t * span;
                // The cosine is 1 in the middle of the span and 0 at its ends, so the puffs heap
                // up in the middle and taper to a flat base.
                const double py = cy - std::cos(t * 3.14159) * thickness * puffRng.range(0.3, 1.0);
                const double rx = puffRng.range(0.3, 0.7) * thickness * 2.2;
                const double ry = rx * puffRng.range(0.45, 0.7);
                // The shade pass sits about a third of a puff's height lower, so it shows as an
                // underside beneath the lit pass.
                const QPointF centre(px, py + (layer == 0 ? ry * 0.35 : 0));
                QRadialGradient g(centre - QPointF(0, ry * 0.3), rx);
                if (layer == 0) {
                    g.setColorAt(0, withAlpha(shade, 0.5));
                    g.setColorAt(1, withAlpha(shade, 0));
                } else {
                    g.setColorAt(0, withAlpha(lit, 0.75));
                    g.setColorAt(0.6, withAlpha(mix(lit, shade, 0.3), 0.35));
                    g.setColorAt(1, withAlpha(lit, 0));
                }
                p.setBrush(g);
                p.drawEllipse(centre, rx, ry);
            }
        }
    }
}
