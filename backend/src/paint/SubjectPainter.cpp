/*
 * Draws the recipe's subjects into the canvas image, using pictures from the catalogue. Each
 * subject is first sorted into sky, water, space or ground, from its name and keywords, the
 * landscape and whatever it stands on. Its picture is then recoloured if a colour was asked for,
 * lit to suit the hour and weather, and drawn at a size and spot that depend on how many share its
 * place. The order of drawing gives the depth: sky, water and space first, then the bank or flower
 * carpet, the supports, and the standing things from far to near. The recipe, the canvas image and
 * the optional stand are shared by all these steps.
 */
#include "paint/SubjectPainter.h"

#include "paint/Canvas.h"
#include "paint/ColourMath.h"
#include "paint/RealSize.h"
#include "paint/SubjectCatalogue.h"
#include "paint/SupportPainter.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

using namespace ColourMath;

namespace {

// A word matches the whole name, the last word of the name or a whole keyword. "Boat" is thus
// found in "motor boat" but not in "steamboat" or "boat house". The case must agree, so the caller
// lowers the name first.
bool namesAny(const QString &name, const QStringList &keywords, std::initializer_list<const char *> words)
{
    for (const char *w : words) {
        const QString word = QLatin1String(w);
        if (name == word || name.endsWith(u' ' + word) || keywords.contains(word))
            return true;
    }
    return false;
}

// Hue in degrees, saturation and lightness of a straight (not premultiplied) colour.
void toHsl(QRgb c, double &h, double &s, double &l)
{
    const double r = qRed(c) / 255.0, g = qGreen(c) / 255.0, b = qBlue(c) / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    l = (hi + lo) / 2;
    const double d = hi - lo;
    // Greys have no hue, and leaving here also avoids dividing by zero below: d is zero for all of
    // them, and for black and white so is the divisor of the saturation.
    if (d < 1e-6) {
        h = 0;
        s = 0;
        return;
    }
    s = l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
    // The hue is measured from the strongest channel. Adding 6 before the remainder keeps reds
    // that lean to blue positive: (255, 0, 128) gives -0.5 + 6 = 5.5, so about 330 degrees instead
    // of -30.
    if (hi == r)
        h = 60 * std::fmod((g - b) / d + 6, 6.0);
    else if (hi == g)
        h = 60 * ((b - r) / d + 2);
    else
        h = 60 * ((r - g) / d + 4);
}

// Accepts a hue down to -360 and wraps it into the circle, because shifting a hue can leave the
// usual range: -20 becomes 340. Saturation and lightness are clamped, as QColor takes only
// fractions from 0 to 1.
QRgb fromHsl(double h, double s, double l, int alpha)
{
    const QColor c = QColor::fromHslF(float(std::fmod(h + 360.0, 360.0) / 360.0),
        float(std::clamp(s, 0.0, 1.0)), float(std::clamp(l, 0.0, 1.0)));
    return qRgba(c.red(), c.green(), c.blue(), alpha);
}

// The shorter way round the circle, for hues from 0 to 360: 350 and 10 differ by 340 one way, so
// the answer is 20.
double hueDistance(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

} // namespace

// A standY of zero or more is the line on which things stand; a negative one means there is none,
// and paint() then works out the ground from the landscape.
SubjectPainter::SubjectPainter(Canvas &canvas, double standY)
    : m_canvas(canvas)
    , m_standY(standY)
{
}

// With a stand given, m_standY stays at -1 and goes unused: paint() looks at m_stand first, and
// outside space placeOf() puts everything on it.
SubjectPainter::SubjectPainter(Canvas &canvas, const Stand &stand)
    : m_canvas(canvas)
    , m_standY(-1)
    , m_stand(stand)
{
}

// The first rule that fits wins, so their order matters: space overrides everything, a support
// comes before flying, and flying comes before floating. What fits no rule stands on the ground.
SubjectPainter::Place SubjectPainter::placeOf(int entry) const
{
    const SubjectCatalogue &catalogue = SubjectCatalogue::instance();
    const QString name = catalogue.name(entry).toLower();
    const QStringList keywords = catalogue.keywords(entry);
    const Landscape land = m_canvas.recipe.landscape;
    if (land == Landscape::Space)
        return Place::Space;
    // Held by something, or in a near setting, a thing stands however it moves elsewhere.
    using Support = ::Place::Support;
    // The leading :: picks the recipe's Place type; plain Place inside this class is the enum of
    // sky, water, space and ground.
    const ::Place &place = m_canvas.recipe.place;
    if (m_stand || place.support == Support::Branch || place.support == Support::Iceberg
        || place.support == Support::Pier || place.support == Support::Plate || place.container()
        || (place.support == Support::Bridge && place.relation != ::Place::Relation::Under))
        return Place::Ground;
    // The second list takes back what the first catches too widely. A penguin with "bird" among
    // its keywords would otherwise fly. A duck is also refused the sky, but goes on to the water
    // test below.
    if (namesAny(name, keywords,
            {"airplane", "aeroplane", "helicopter", "rocket", "flying saucer", "ufo", "satellite", "kite",
                "parachute", "bat", "butterfly", "honeybee", "bee", "dragon", "eagle", "owl", "dove",
                "parrot", "bird", "angel", "fairy", "fly", "airship", "seagull", "phoenix"})
        && !namesAny(name, keywords,
            {"penguin", "chicken", "rooster", "hen", "turkey", "peacock", "flamingo", "dodo", "chick", "duck",
                "swan", "goose", "ostrich"}))
        return Place::Sky;
    const bool water = land == Landscape::Sea || land == Landscape::Lake;
    // Floating needs an open view of the water. With a stand line set, even a boat falls through
    // to the ground and is placed on that line.
    if (water && m_standY < 0
        && namesAny(name, keywords,
            {"boat", "ship", "sailboat", "canoe", "ferry", "speedboat", "motor boat", "swan", "duck", "goose",
                "whale", "dolphin", "shark", "seal", "surfing", "rowing", "raft", "kayak"}))
        return Place::Water;
    return Place::Ground;
}

// Finds the picture's main hue and shifts only the pixels near it, so shading and details in other
// colours survive.
QImage SubjectPainter::recoloured(const QImage &picture, const QColor &colour)
{
    // Straight alpha is needed here: premultiplied channels would make half-transparent edge
    // pixels look darker than their true colour.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    double th = 0, ts = 0, tl = 0;
    toHsl(colour.rgb(), th, ts, tl);
    // The picture's main hue: the most saturated colour covering the most of it.
    double bins[36] = {};
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            double h, s, l;
            toHsl(line[x], h, s, l);
            // Each pixel votes with its saturation in a bin 10 degrees wide. Faint, greyish, very
            // dark and very light pixels are left out, as their hue says little and outlines or
            // highlights could outvote the body.
            if (qAlpha(line[x]) > 128 && s > 0.25 && l > 0.12 && l < 0.9)
                bins[int(h / 10) % 36] += s;
        }
    }
    const int peak = int(std::max_element(std::begin(bins), std::end(bins)) - std::begin(bins));
    // The middle of the winning bin stands for the main hue: a pixel at 32 degrees falls in bin 3,
    // which gives 35. If no pixel voted, peak is 0, and the bins[peak] test below stops that from
    // passing for a real red.
    const double main = peak * 10 + 5;
    const bool grey = ts < 0.12;
    // Already about that colour ("a red fox"): its own shades say it better than a shifted hue.
    if (!grey && bins[peak] > 0 && hueDistance(main, th) < 25)
        return picture;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            double h, s, l;
            toHsl(line[x], h, s, l);
            // Near-greys and hues more than 40 degrees from the main one keep their colour, so the
            // white belly or green leaf beside the main part does not turn with it.
            if (s < 0.15 || hueDistance(h, main) > 40)
                continue;
            // For white (tl = 1) a pixel of lightness 0.3 becomes 1 - 0.1 = 0.9, and one of 0.8 is
            // capped at 0.97, so shading still shows. For a true colour the offset from the main
            // hue is kept: target 240, main 35 and pixel 30 give 235. Lightness is 70% the pixel's
            // own and 30% the target's.
            if (grey) {
                // White, grey or black: drop the colour, keep the shading around the new lightness.
                line[x] = fromHsl(h, s * 0.08, std::clamp(tl + (l - 0.5) * 0.5, 0.04, 0.97), qAlpha(line[x]));
            } else {
                line[x]
                    = fromHsl(th + (h - main), std::max(s, ts * 0.9), l * 0.7 + tl * 0.3, qAlpha(line[x]));
            }
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Works in three steps: the light's colour multiplies each pixel, a share of the ambient colour is
// mixed in, and a gradient then shades one side.
QImage SubjectPainter::lit(const QImage &picture) const
{
    const SceneRecipe &r = m_canvas.recipe;
    QColor light(0xfffaf0);
    QColor ambient = r.skyMiddle;
    double ambientShare = 0.06;
    double shade = 0.25;
    switch (r.time) {
    case TimeOfDay::Day:
        break;
    case TimeOfDay::Dawn:
        light = mix(QColor(0xffffff), r.glowColour, 0.35);
        ambientShare = 0.1;
        shade = 0.32;
        break;
    case TimeOfDay::Sunset:
        light = mix(QColor(0xffffff), r.glowColour, 0.5);
        ambientShare = 0.14;
        shade = 0.42;
        break;
    case TimeOfDay::Night:
        light = mix(r.skyHorizon, QColor(0xe8ecff), 0.75);
        ambient = r.skyTop;
        ambientShare = 0.14;
        shade = 0.4;
        break;
    }
    // Space replaces the light and ambient colour of the hour, but the depth of shade chosen above
    // stays.
    if (r.landscape == Landscape::Space) {
        light = mix(QColor(0xffffff), r.accent, 0.15);
        ambient = r.accent2;
        ambientShare = 0.08;
    }
    if (r.weather == Weather::Fog || r.cloudiness > 0.6)
        shade *= 0.6;
    QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Fixed point with 256 as 1.0 keeps the pixel loop in whole numbers.
    const int lr = int(light.redF() * 256), lg = int(light.greenF() * 256), lb = int(light.blueF() * 256);
    const int share = int(ambientShare * 256);
    const int ar = ambient.red(), ag = ambient.green(), ab = ambient.blue();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int a = qAlpha(c);
            if (a == 0)
                continue;
            // For an opaque pixel with red 200, full light (256), ambient red 100 and a share of
            // 15: 200 * 241 + 100 * 15 = 49700, and shifted by 8 that is 194. The ambient part is
            // scaled by alpha because the pixels are premultiplied; otherwise transparent edges
            // would glow.
            const int red = (qRed(c) * lr >> 8) * (256 - share) + ar * a / 255 * share;
            const int green = (qGreen(c) * lg >> 8) * (256 - share) + ag * a / 255 * share;
            const int blue = (qBlue(c) * lb >> 8) * (256 - share) + ab * a / 255 * share;
            // A premultiplied channel may not exceed its alpha, so each is capped there.
            line[x] = qRgba(std::min(a, red >> 8), std::min(a, green >> 8), std::min(a, blue >> 8), a);
        }
    }
    // The side turned from the light falls into shade.
    QPainter p(&image);
    // SourceAtop paints only where the picture has pixels; a plain fill would turn its transparent
    // surroundings into a tinted rectangle.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    const bool lightFromLeft = r.sun.x() < 0.5;
    QLinearGradient g(0, 0, image.width(), image.height() * 0.4);
    const QColor dark = withAlpha(mix(QColor(0, 0, 0), ambient, 0.3), shade);
    // At night the side towards the light is not brightened but darkened too, only less: 0.4 *
    // 0.35 = 0.14 against 0.4 on the far side.
    const QColor bright = withAlpha(r.time == TimeOfDay::Night ? QColor(0, 0, 0) : light, shade * 0.35);
    g.setColorAt(0, lightFromLeft ? bright : dark);
    g.setColorAt(0.5, withAlpha(QColor(0, 0, 0), 0));
    g.setColorAt(1, lightFromLeft ? dark : bright);
    p.fillRect(image.rect(), g);
    return image;
}

void SubjectPainter::drawOnGround(const QImage &picture, QRectF box)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // Its shadow, cast on the ground away from the light.
    const double strength = r.time == TimeOfDay::Night ? 0.22 : (r.cloudiness > 0.6 ? 0.25 : 0.42);
    // The copy detaches when painted on, so the picture itself stays as it was. SourceIn keeps the
    // alpha and replaces the colour, which leaves a silhouette; the inner block ends that painter
    // before the shadow is drawn.
    QImage shadow = picture;
    {
        QPainter s(&shadow);
        s.setCompositionMode(QPainter::CompositionMode_SourceIn);
        s.fillRect(shadow.rect(), mix(QColor(0, 0, 0), r.ground, 0.25));
    }
    // Zero when the light is in the middle, positive when it is on the left: a sun at 0.2 gives
    // 0.3 * 1.4 = 0.42.
    const double lean = (0.5 - r.sun.x()) * 1.4;
    p.save();
    p.setOpacity(strength);
    // The origin moves to the foot line because points at y = 0 stay put under the transform
    // below, which keeps the shadow joined to the feet. The top, at minus the height, lands 0.28
    // of the height below them and is pushed sideways by 0.3 of the lean.
    p.translate(box.left(), box.bottom());
    // Flattened onto the ground and leaning away from the sun.
    p.setTransform(QTransform(1, 0, -lean * 0.3, -0.28, 0, 0) * p.transform());
    p.drawImage(QRectF(0, -box.height(), box.width(), box.height()), shadow);
    p.restore();
    p.drawImage(box, picture);
}

void SubjectPainter::drawOnWater(const QImage &picture, QRectF box)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The lowest 12% counts as under water: a box 100 tall with its bottom at 500 has its
    // waterline at 488, and the clip further down hides the rest.
    const double waterline = box.bottom() - box.height() * 0.12;
    // The reflection first: upside down under the waterline, dimmed and broken by ripples.
    p.save();
    p.setOpacity(0.35);
    // Together with the flip this maps y to 2 * waterline - y, so a point 10 above the line shows
    // up 10 below it.
    p.translate(0, 2 * waterline);
    p.scale(1, -1);
    p.drawImage(box, picture);
    p.restore();
    // The ripples are strokes in the water's colour, so they must come after the reflection they
    // break up and before the clip, which would cut them all off.
    p.setPen(QPen(withAlpha(r.water, 0.5), std::max(1.0, box.height() * 0.015)));
    for (double y = waterline + box.height() * 0.04; y < waterline + box.height() * 0.6;
         y += box.height() * 0.06)
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    p.setClipRect(QRectF(0, 0, m_canvas.w, waterline));
    p.drawImage(box, picture);
}

// Fills the canvas from a wavy line near top down to its lower edge, for things that stand beside
// water.
void SubjectPainter::drawBank(Rng &rng, double top)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QPainterPath bank;
    // The outline runs 2 pixels beyond the canvas on the outer sides, so that no smoothed edge
    // shows at the border.
    bank.moveTo(-2, m_canvas.h + 2);
    bank.lineTo(-2, top + rng.range(-0.02, 0.02) * m_canvas.h);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        const double x = m_canvas.w * (i / double(steps)) + 2;
        // Each of the eight curves has its control point halfway along and never below top, so the
        // bank tends to swell upwards between its joints.
        bank.quadTo(x - m_canvas.w / (2.0 * steps), top + rng.range(-0.025, 0.0) * m_canvas.h, x,
            top + rng.range(-0.015, 0.015) * m_canvas.h);
    }
    bank.lineTo(m_canvas.w + 2, m_canvas.h + 2);
    bank.closeSubpath();
    const QColor sand = r.wintry ? QColor(0xe8eef6) : mix(QColor(0xc9a977), r.ground, 0.35);
    QLinearGradient g(0, top, 0, m_canvas.h);
    g.setColorAt(0, mix(sand, r.glowColour, 0.2));
    g.setColorAt(1, sand.darker(r.time == TimeOfDay::Night ? 260 : 150));
    p.setBrush(g);
    p.drawPath(bank);
}

// Returns the names in the order drawn. When boxes is given, it receives the box of every item
// except the carpet's flowers, whose name is nevertheless added once per row; with a carpet, names
// and boxes therefore do not line up by index.
QStringList SubjectPainter::paint(Rng &rng, QList<QRectF> *boxes)
{
    const SceneRecipe &r = m_canvas.recipe;
    const SubjectCatalogue &catalogue = SubjectCatalogue::instance();
    QList<Item> items;
    const PromptTraits::Subject *carpet = nullptr;
    for (int i = 0; i < r.subjects.size(); ++i) {
        const PromptTraits::Subject &s = r.subjects[i];
        if (i == r.place.carpet) {
            carpet = &s;
            continue;
        }
        // The limit of 12 covers all subjects together, in recipe order: ten cats and then five
        // dogs give ten cats and two dogs.
        for (int k = 0; k < s.count && items.size() < 12; ++k)
            items.append({s.entry, s.name, s.colour, placeOf(s.entry)});
    }
    if (items.isEmpty() && !carpet)
        return {};
    const double w = m_canvas.w, h = m_canvas.h;
    const bool water = r.landscape == Landscape::Sea || r.landscape == Landscape::Lake;
    // Colour comes before light, so that the evening or night also tints the colour asked for.
    auto picture = [&](const Item &item) {
        QImage image = catalogue.picture(item.entry);
        if (item.colour)
            image = recoloured(image, *item.colour);
        return lit(image);
    };
    // The size of a picture `height` tall, keeping its shape.
    auto boxAt = [](const QImage &image, QPointF foot, double height) {
        const double width = height * image.width() / std::max(1, image.height());
        return QRectF(foot.x() - width / 2, foot.y() - height, width, height);
    };
    auto countOf = [&](Place place) {
        return int(
            std::count_if(items.begin(), items.end(), [&](const Item &i) { return i.place == place; }));
    };
    QStringList drawn;

    // In the sky first: behind everything standing.
    const int flying = countOf(Place::Sky);
    int index = 0;
    for (const Item &item : std::as_const(items)) {
        if (item.place != Place::Sky)
            continue;
        const QImage image = picture(item);
        double size = h * 0.32 / std::pow(flying, 0.3);
        // The items share the middle 80% of the width in equal slots: two of them centre on 0.3
        // and 0.7 before the random shift. The index counts only items in this place, and the
        // division is reached only when there is at least one.
        double x = w * ((index + 0.5) / flying * 0.8 + 0.1) + rng.range(-0.04, 0.04) * w;
        // boxAt() takes the foot, so half the size is added to put the middle of the picture at
        // the chosen height.
        double y = std::min(r.horizon * h, h * 0.6) * rng.range(0.3, 0.6) + size / 2;
        if (index == 0 && r.place.relation == ::Place::Relation::InFront && r.motifs.contains(Motif::Moon)) {
            // Against the moon's disc, seen whole in front of it.
            size = r.sunRadius * std::min(w, h) * 1.7;
            // The recipe's sun holds the moon's position here. A foot 0.62 of the size below it
            // leaves the picture's middle just 0.12 under the middle of the disc.
            x = r.sun.x() * w;
            y = r.sun.y() * h + size * 0.62;
        }
        const QRectF box = boxAt(image, QPointF(x, y), size);
        // The temporary painter ends with this statement; an image can have only one active
        // painter, and the helpers open their own.
        QPainter(&m_canvas.image).drawImage(box, image);
        drawn.append(item.name);
        if (boxes)
            boxes->append(box);
        ++index;
    }

    QRectF things; // what the supports frame
    // On the water, between the horizon and the shore.
    const int floating = countOf(Place::Water);
    index = 0;
    for (const Item &item : std::as_const(items)) {
        if (item.place != Place::Water)
            continue;
        const QImage image = picture(item);
        const double size = h * 0.3 / std::pow(floating, 0.35);
        const double x = w * ((index + 0.5) / floating * 0.8 + 0.1) + rng.range(-0.03, 0.03) * w;
        // The foot lies 35 to 50% of the way from the horizon to the lower edge: with a height of
        // 1000 and the horizon at 0.4, between 610 and 700. A bank starts lower, at 0.84, and is
        // drawn later, so it lies in front.
        const double y = r.horizon * h + (h - r.horizon * h) * rng.range(0.35, 0.5);
        const QRectF box = boxAt(image, QPointF(x, y), size);
        drawOnWater(image, box);
        drawn.append(item.name);
        things = things.united(box);
        if (boxes)
            boxes->append(box);
        ++index;
    }

    // Floating in space.
    const int drifting = countOf(Place::Space);
    index = 0;
    for (const Item &item : std::as_const(items)) {
        if (item.place != Place::Space)
            continue;
        const QImage image = picture(item);
        const double size = h * (r.portrait && index == 0 ? 0.75 : 0.5 / std::pow(drifting, 0.4));
        const double x = drifting == 1 ? w / 2 : w * ((index + 0.5) / drifting * 0.8 + 0.1);
        const double y = h * 0.5 + size / 2 + rng.range(-0.05, 0.05) * h;
        QPainter p(&m_canvas.image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box = boxAt(image, QPointF(x, y), size);
        // Moving the origin to the middle makes the picture turn about itself rather than about
        // the canvas corner. The box handed back is the upright one, without the tilt.
        p.translate(box.center());
        p.rotate(rng.range(-12, 12));
        p.drawImage(box.translated(-box.center()), image);
        drawn.append(item.name);
        if (boxes)
            boxes->append(box);
        ++index;
    }

    // On the ground: the far ones first, each smaller the further it stands.
    const int standing = countOf(Place::Ground);
    using Support = ::Place::Support;
    const Support support = r.place.support;
    const bool onSupport = support == Support::Iceberg || support == Support::Pier
        || (support == Support::Bridge && r.place.relation != ::Place::Relation::Under);
    Stand ground;
    // A given stand comes first, then the stand line, then a bank beside water, and last the open
    // ground. The bank is drawn only if something will stand on it and no iceberg, pier or bridge
    // carries it.
    if (m_stand) {
        ground = *m_stand;
    } else if (m_standY >= 0) {
        ground = {m_standY, w * 0.1, w * 0.9, h * 0.4}; // a sill holds smaller things
    } else if (water && !onSupport && standing > 0) {
        drawBank(rng, h * 0.84);
        ground = {h * 0.95, w * 0.1, w * 0.9, h * 0.5};
    } else {
        ground = {std::min(h * 0.95, r.horizon * h + (h - r.horizon * h) * 0.7), w * 0.1, w * 0.9, h * 0.5};
    }
    // A field of flowers carpets the ground in front, each flower as small as a flower is.
    if (carpet) {
        const QImage image = picture({carpet->entry, carpet->name, carpet->colour, Place::Ground});
        const double top = r.horizon * h + (h - r.horizon * h) * 0.35;
        // Rows go from far to near, so closer flowers overlap those behind; their size grows from
        // 0.045 to 0.115 of the height. On a canvas of 1600 by 1000 the first row has int(1600 /
        // 40.5) = 39 flowers.
        for (int row = 0; row < 3; ++row) {
            const double y = top + (h - top) * (0.25 + 0.36 * row);
            const double size = h * (0.045 + 0.035 * row);
            const int across = int(w / (size * 0.9));
            for (int k = 0; k < across; ++k) {
                const double x = (k + 0.5 + rng.range(-0.3, 0.3)) * w / across;
                QPainter(&m_canvas.image).drawImage(boxAt(image, QPointF(x, y), size), image);
            }
            drawn.append(carpet->name);
        }
    }
    SupportPainter supports(m_canvas);
    // before() must run ahead of the standing things, as it returns the stand they are placed on,
    // and after() only once they are drawn, as it needs the area they cover.
    const Stand stand = supports.before(rng, ground);
    // With nothing on the ground, only floating things give the supports something to frame;
    // flying and drifting ones are not counted in that area.
    if (standing == 0) {
        if (!things.isEmpty())
            supports.after(rng, things);
        return drawn;
    }
    // Things of different sizes keep their sizes' order: a horse beside a cat is the taller.
    double largest = 0;
    for (const Item &item : std::as_const(items)) {
        if (item.place == Place::Ground)
            largest = std::max(largest, RealSize::metres(item.name));
    }
    struct Spot
    {
        // Points into items, which must not change while the spots are in use.
        const Item *item;
        QPointF foot;
        double size;
    };
    QList<Spot> spots;
    index = 0;
    const double span = stand.right - stand.left;
    for (const Item &item : std::as_const(items)) {
        if (item.place != Place::Ground)
            continue;
        // A portrait's first subject stands with its foot at 1.04 of the height, so its lowest
        // part is cut off by the canvas edge.
        if (r.portrait && index == 0 && support == Support::None && !m_stand) {
            spots.append({&item, QPointF(w / 2, h * 1.04), h * 0.8});
        } else {
            // A positive depth is nearer: 0.03 puts the foot 3% of the canvas height lower and
            // makes the thing 9% larger. On a support the spread shrinks to about 1%, so that
            // things do not step off it.
            const double depth = standing == 1 ? 0 : rng.range(-0.035, 0.035) * (support == Support::None ? 1 : 0.3);
            // The square root softens real proportions: 0.4 m beside 1.6 m is drawn at half the
            // height, not a quarter. The floor of 0.3 keeps tiny things visible.
            const double real = std::clamp(std::sqrt(RealSize::metres(item.name) / largest), 0.3, 1.0);
            // Four things share a tallest of 0.5 h as 0.5 / 1.74 = 0.29 h each. The second bound
            // keeps the head below the top 4% of the canvas, before depth is applied.
            const double size = std::min(stand.tallest / std::pow(standing, 0.4), stand.y - h * 0.04) * real
                * (1 + depth * 3);
            const double slot = standing == 1 ? 0.5 + rng.range(-0.05, 0.05) : (index + 0.5) / standing;
            spots.append({&item, QPointF(stand.left + span * slot, stand.y + depth * h), size});
        }
        ++index;
    }
    // A lower foot is nearer and has to be drawn later to overlap the others; the stable sort
    // keeps recipe order for equal feet.
    std::stable_sort(
        spots.begin(), spots.end(), [](const Spot &a, const Spot &b) { return a.foot.y() < b.foot.y(); });
    for (const Spot &spot : std::as_const(spots)) {
        const QImage image = picture(*spot.item);
        const QRectF box = boxAt(image, spot.foot, spot.size);
        drawOnGround(image, box);
        drawn.append(spot.item->name);
        things = things.united(box);
        if (boxes)
            boxes->append(box);
    }
    supports.after(rng, things);
    return drawn;
}
