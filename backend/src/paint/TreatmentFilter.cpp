/*
 * Turns a finished picture into one of several looks by rewriting its pixels. apply() measures the
 * picture, then hands it to the one method that matches the recipe's treatment; those methods
 * share bloom(), paperTexture() and outline() for their finish. Most sizes are written for a
 * picture 512 pixels on its shorter side and multiplied by m_unit. Random choices come from m_rng,
 * so adding, dropping or reordering a draw changes the later ones too. Rows are read and written
 * as QRgb, so the picture must have a 32-bit format.
 */
#include "paint/TreatmentFilter.h"

#include "paint/ColourMath.h"
#include "paint/ImageOps.h"
#include "paint/Rng.h"
#include "paint/SceneRecipe.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

using namespace ColourMath;

namespace {

// qRgb() keeps just the low eight bits of a channel, so an unclamped 260 would wrap round to 4 and
// a bright pixel would turn dark.
inline int clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Brightness in 256ths: 256 leaves a colour as it is, 128 halves it, and 225 turns a channel of
// 200 into 175 because the shift drops the fraction. Factors above 256 brighten until a channel
// stops at 255. The result is opaque whatever alpha came in.
QRgb scaleRgb(QRgb c, int factor256)
{
    return qRgb(clamp255((qRed(c) * factor256) >> 8), clamp255((qGreen(c) * factor256) >> 8),
        clamp255((qBlue(c) * factor256) >> 8));
}

} // namespace

// m_unit is not worked out here, since it depends on the picture; the treatment methods rely on
// apply() having set it.
TreatmentFilter::TreatmentFilter(const SceneRecipe &recipe, Rng &rng)
    : m_recipe(recipe)
    , m_rng(rng)
{
}

// Changes the picture in place. The switch has no default, so a compiler can warn when a new
// Treatment value lacks a case; a value without one would leave the picture as painted.
void TreatmentFilter::apply(QImage &image)
{
    // Must come before the switch, as every size below hangs on it. A 1024 by 2048 picture gives
    // 2.0, so a 28-unit glow becomes 56 pixels and the look stays the same at any resolution.
    m_unit = std::min(image.width(), image.height()) / 512.0;
    switch (m_recipe.treatment) {
    case Treatment::Photographic:
        photographic(image);
        break;
    case Treatment::Cinematic:
        cinematic(image);
        break;
    case Treatment::Oil:
        oil(image, false);
        break;
    case Treatment::Impressionist:
        oil(image, true);
        break;
    case Treatment::Watercolour:
        watercolour(image);
        break;
    case Treatment::PixelArt:
        pixelArt(image);
        break;
    case Treatment::Neon:
        neon(image);
        break;
    case Treatment::Sketch:
        sketch(image);
        break;
    case Treatment::Ink:
        ink(image);
        break;
    case Treatment::LowPoly:
        lowPoly(image);
        break;
    case Treatment::StainedGlass:
        stainedGlass(image);
        break;
    case Treatment::PopArt:
        popArt(image);
        break;
    case Treatment::Synthwave:
        synthwave(image);
        break;
    case Treatment::Pastel:
        pastel(image);
        break;
    case Treatment::Mosaic:
        mosaic(image);
        break;
    case Treatment::Fantasy:
        fantasy(image);
        break;
    case Treatment::Anime:
        anime(image);
        break;
    case Treatment::Noir:
        noir(image);
        break;
    }
}

// Multiplies the piece size in lowPoly(), stainedGlass() and mosaic(). With a subject, a 34-pixel
// facet shrinks to about 20 pixels.
double TreatmentFilter::subjectScale() const
{
    // A named thing needs finer pieces than a landscape for its shape to show through them.
    return m_recipe.subjects.isEmpty() ? 1.0 : 0.6;
}

// Works on a reduced copy, then enlarges the result and screens it over the picture, so the cost
// of a wide blur stays low. The picture itself is not touched until that last step.
void TreatmentFilter::bloom(QImage &image, int threshold, double radius, double amount)
{
    // The glow has no detail: find the bright parts and blur them on a reduced copy.
    const int pixels = int(radius * m_unit);
    // A 28-pixel glow gives a reduction of 7 and a blur radius of 28 / 7 / 2 = 2; a 56-pixel glow
    // is held at 8 and gets radius 3. The lower bound of 1 avoids dividing by zero when the glow
    // is under four pixels.
    const int factor = std::clamp(pixels / 4, 1, 8);
    QImage small = image
                       .scaled(std::max(1, image.width() / factor), std::max(1, image.height() / factor),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    // The bright parts must be picked out before the blur, or the blur would first dilute small
    // highlights below the threshold.
    small = ImageOps::brightPass(small, threshold);
    ImageOps::boxBlur(small, std::max(1, pixels / factor / 2));
    const QImage bright = small.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    ImageOps::screen(image, bright, amount);
}

// Takes one random draw per fibre pixel at a third of the picture's size, so the picture's
// dimensions decide how far m_rng moves on.
void TreatmentFilter::paperTexture(QImage &image, double strength)
{
    // Fibres: coarse noise, stretched and softened, multiplied into the picture.
    const int w = std::max(1, image.width() / 3);
    const int h = std::max(1, image.height() / 3);
    QImage fibres(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(fibres.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Fibre values run from 200 to 255. The top one leaves the picture unchanged below, so
            // the texture can only darken.
            const int v = 200 + int(m_rng.next() % 56);
            row[x] = qRgb(v, v, v);
        }
    }
    ImageOps::boxBlur(fibres, 1);
    fibres = fibres.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_RGB32);
    const int s = int(strength * 256);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const auto *f = reinterpret_cast<const QRgb *>(fibres.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // With strength 0.05, s is 12 and the darkest possible fibre, 200, gives 256 - (55 * 4
            // * 12 >> 8) = 246, a loss of about 4 percent. At 0.09 the same fibre gives 237.
            const int k = 256 - (((255 - qRed(f[x])) * 4 * s) >> 8);
            row[x] = scaleRgb(row[x], k);
        }
    }
}

// Edges are measured on the picture as it stands on entry, before any ink goes down, so fresh
// lines do not breed further lines.
void TreatmentFilter::outline(QImage &image, int threshold, QRgb inkColour, double strength)
{
    const auto luma = ImageOps::luminance(image);
    const auto edge = ImageOps::edges(luma, image.width(), image.height());
    const int s = int(strength * 256);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int e = edge[size_t(y) * image.width() + x];
            if (e <= threshold)
                continue;
            // The ink fades in above the threshold instead of switching on. With strength 1.0 and
            // threshold 14, an edge of 30 gives 64, a quarter of the way to the ink colour, and an
            // edge of 78 or more gives 256, pure ink. Capping at 256 keeps the mix from
            // overshooting that colour.
            const int a = std::min(256, ((e - threshold) * 4 * s) >> 8);
            row[x] = qRgb(qRed(row[x]) + (((qRed(inkColour) - qRed(row[x])) * a) >> 8),
                qGreen(row[x]) + (((qGreen(inkColour) - qGreen(row[x])) * a) >> 8),
                qBlue(row[x]) + (((qBlue(inkColour) - qBlue(row[x])) * a) >> 8));
        }
    }
}

void TreatmentFilter::photographic(QImage &image)
{
    // A lens: crisp colour, light blooming around highlights, darker corners.
    ImageOps::adjust(image, 1.08, 1.12);
    // The glow comes before the vignette so that it is darkened in the corners together with the
    // picture.
    bloom(image, 175, 28, 0.45);
    ImageOps::vignette(image, 0.28);
}

void TreatmentFilter::cinematic(QImage &image)
{
    // Blooming first lets the grading below tint the glow along with everything else.
    bloom(image, 150, 36, 0.55);
    // Teal shadows and warm highlights.
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Luminance with integer weights that add up to 256, so white stays 255 and no
            // division is needed.
            const int l = (qRed(row[x]) * 54 + qGreen(row[x]) * 183 + qBlue(row[x]) * 19) >> 8;
            // Runs from -18 for black to 18 for white and is 0 around mid grey. A light pixel
            // gains up to 18 red and loses as much blue; a dark one goes the other way, with green
            // moving a quarter as far.
            const int d = (l - 128) / 7;
            row[x] = qRgb(
                clamp255(qRed(row[x]) + d), clamp255(qGreen(row[x]) + d / 4), clamp255(qBlue(row[x]) - d));
        }
    }
    ImageOps::adjust(image, 1.12, 1.05);
    ImageOps::vignette(image, 0.45);
}

// Paints the picture anew from random strokes: long lines for oil, round dots for the
// impressionist look. Colours and directions are read from a small copy taken before the picture
// is blurred, so strokes already laid down never influence later ones.
void TreatmentFilter::oil(QImage &image, bool impressionist)
{
    // Stroke colours and directions come from a softened copy at a reduced size (strokes are
    // several pixels wide: finer detail would be lost under them anyway).
    const int w = image.width();
    const int h = image.height();
    const int reduction = std::max(1, int(std::round(m_unit * 2)));
    QImage source = image
                        .scaled(std::max(1, w / reduction), std::max(1, h / reduction), Qt::IgnoreAspectRatio,
                            Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32);
    ImageOps::boxBlur(source, 1);
    const auto luma = ImageOps::luminance(source);
    const int sw = source.width();
    const int sh = source.height();
    // Takes full-size coordinates and clamps them, so probes past the border read the edge pixel
    // and no bounds checks are needed around the stroke loop.
    auto L = [&](int x, int y) {
        return int(
            luma[size_t(std::clamp(y / reduction, 0, sh - 1)) * sw + std::clamp(x / reduction, 0, sw - 1)]);
    };
    // An underpainting in broad, soft strokes, then the strokes on top.
    image = ImageOps::wideBlur(image, int(6 * m_unit));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Detail 0 gives 1.25 and detail 1 gives 0.7, shrinking both the length and the width of a
    // stroke.
    const double fine = 1.25 - 0.55 * m_recipe.detail; // more steps, finer brushwork
    const double length = (impressionist ? 5.0 : 12.0) * m_unit * fine;
    const double width = (impressionist ? 4.2 : 4.6) * m_unit * fine;
    // Each stroke is counted as covering just 55 percent of its nominal area, so strokes overlap
    // heavily and few gaps remain. At 512 by 512, oil takes about 5500 strokes at detail 0 and
    // 17600 at detail 1. Multiplying as double keeps a large picture from overflowing int.
    const int strokes = int(double(w) * h / (length * width * 0.55));
    const int probe = std::max(1, int(3 * m_unit));
    for (int i = 0; i < strokes; ++i) {
        const int x = int(m_rng.next() % std::uint64_t(w));
        const int y = int(m_rng.next() % std::uint64_t(h));
        QColor c = QColor::fromRgb(ImageOps::pixelAt(source, x / reduction, y / reduction));
        if (impressionist) {
            c = shiftHue(scaleSaturation(c, 1.25), m_rng.range(-14, 14));
            c = scaleLightness(c, m_rng.range(0.9, 1.15));
        } else {
            c = scaleLightness(c, m_rng.range(0.93, 1.07));
        }
        // Strokes follow the forms: along contours, across the luminance gradient.
        const int gx = L(x + probe, y) - L(x - probe, y);
        const int gy = L(x, y + probe) - L(x, y - probe);
        // The gradient is (gx, gy), and (-gy, gx) lies at right angles to it. Where brightness
        // rises to the right, gy is 0 and the angle is 90 degrees, so the stroke runs vertically
        // along the contour. Flat areas have no direction and get a roughly horizontal one.
        double angle = (gx == 0 && gy == 0) ? m_rng.range(-0.3, 0.3) : std::atan2(double(gx), double(-gy));
        angle += m_rng.range(-0.25, 0.25);
        const double len = length * m_rng.range(0.6, 1.3);
        const QPointF d(std::cos(angle) * len / 2, std::sin(angle) * len / 2);
        // The round cap shapes the ends of the lines and turns drawPoint() into a disc as wide as
        // the pen.
        p.setPen(QPen(c, width * m_rng.range(0.7, 1.2), Qt::SolidLine, Qt::RoundCap));
        if (impressionist)
            p.drawPoint(QPointF(x, y));
        else
            p.drawLine(QPointF(x, y) - d, QPointF(x, y) + d);
    }
    // The painter has to let go of the picture before its pixels are read and written directly.
    p.end();
    // Paint ridges catch the light a little.
    const auto after = ImageOps::luminance(image);
    // Compares each pixel with its upper left neighbour, so the first row and column are left out.
    // The luminance is a snapshot, which keeps rows already changed from feeding into the next.
    for (int y = 1; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 1; x < w; ++x) {
            const int relief = int(after[size_t(y) * w + x]) - int(after[size_t(y - 1) * w + x - 1]);
            // A pixel 10 levels brighter than that neighbour gets 276, about 8 percent more light.
            // The clamp holds the factor between 176 and 336, so hard edges do not burn out.
            const int k = 256 + std::clamp(relief, -40, 40) * 2;
            row[x] = scaleRgb(row[x], k);
        }
    }
    paperTexture(image, 0.05);
    ImageOps::adjust(image, 1.04, impressionist ? 1.1 : 1.08);
}

void TreatmentFilter::watercolour(QImage &image)
{
    // The wash is kept apart from the flattened copy because it is needed twice more: to soften
    // the flat colours and to colour the blotches.
    QImage wash = ImageOps::wideBlur(image, int(8 * m_unit));
    ImageOps::blend(wash, image, 0.35);
    QImage flat = wash.copy();
    // Between 10 and 16 colours, depending on detail. The light blur that follows takes the hard
    // steps off their borders.
    ImageOps::quantise(flat, ImageOps::extractPalette(flat, 10 + int(6 * m_recipe.detail)));
    ImageOps::boxBlur(flat, std::max(1, int(1.5 * m_unit)));
    // Pigment pools at the edges of each wash.
    const auto luma = ImageOps::luminance(flat);
    const auto edge = ImageOps::edges(luma, flat.width(), flat.height());
    for (int y = 0; y < flat.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(flat.scanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            const int e = edge[size_t(y) * flat.width() + x];
            // The cap of 70 limits the darkening to about 27 percent, so strong edges read as
            // pooled pigment and not as ink lines.
            row[x] = scaleRgb(row[x], 256 - std::min(70, e));
        }
    }
    ImageOps::blend(flat, wash, 0.3);
    // Thin the paint toward the white of the paper, most in the light parts.
    const QRgb paper = qRgb(250, 246, 236);
    for (int y = 0; y < flat.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(flat.scanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            const int l = (qRed(row[x]) * 54 + qGreen(row[x]) * 183 + qBlue(row[x]) * 19) >> 8;
            // The share of paper runs from 24 of 256 for black to 66 of 256 for white, roughly 9
            // to 26 percent.
            const int a = 24 + l / 6;
            row[x] = qRgb(qRed(row[x]) + (((qRed(paper) - qRed(row[x])) * a) >> 8),
                qGreen(row[x]) + (((qGreen(paper) - qGreen(row[x])) * a) >> 8),
                qBlue(row[x]) + (((qBlue(paper) - qBlue(row[x])) * a) >> 8));
        }
    }
    // Blooms: irregular darker blotches where pigment settled as the wash dried.
    {
        // The enclosing braces end the painter before paperTexture() writes to the same image.
        QPainter p(&flat);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 10; ++i) {
            const QPointF at(m_rng.uniform() * flat.width(), m_rng.uniform() * flat.height());
            const double r = m_rng.range(15, 50) * m_unit;
            const QColor c = QColor(ImageOps::pixelAt(wash, int(at.x()), int(at.y()))).darker(115);
            QRadialGradient g(at, r);
            g.setColorAt(0, withAlpha(c, 0.0));
            // The strongest colour sits at 80 percent of the radius and fades both ways, which
            // leaves a soft ring instead of a filled spot.
            g.setColorAt(0.8, withAlpha(c, 0.1));
            g.setColorAt(1, withAlpha(c, 0.0));
            p.setBrush(g);
            p.drawEllipse(at, r, r * m_rng.range(0.6, 1.0));
        }
    }
    paperTexture(flat, 0.09);
    image = flat;
}

// Shrinks the picture to one pixel per block, limits its colours there and enlarges it again. The
// enlargement must not smooth, or the blocks would blur together and bring in colours outside the
// palette.
void TreatmentFilter::pixelArt(QImage &image)
{
    const int cells = int(72 + 56 * m_recipe.detail); // across the shorter side
    // On a 512-pixel side, detail 0 gives 512 / 72 = 7 pixels per block and detail 1 gives 4. The
    // minimum of 2 keeps blocks visible in tiny pictures.
    const int block = std::max(2, std::min(image.width(), image.height()) / cells);
    const int sw = std::max(1, image.width() / block);
    const int sh = std::max(1, image.height() / block);
    QImage small = image.scaled(sw, sh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    ImageOps::adjust(small, 1.1, 1.25);
    // Taken before the dithering, so its offsets do not distort the choice of colours.
    QList<QColor> palette = ImageOps::extractPalette(small, 16);
    // Ordered dithering between neighbouring palette entries keeps gradients readable.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < sh; ++y) {
        auto *row = reinterpret_cast<QRgb *>(small.scanLine(y));
        for (int x = 0; x < sw; ++x) {
            // Offsets from -24 to 21 in a repeating 4 by 4 pattern. A pixel midway between two
            // palette colours is pushed now to one and now to the other, and the eye mixes them.
            // This must happen before quantise().
            const int d = (bayer[y & 3][x & 3] - 8) * 3;
            row[x]
                = qRgb(clamp255(qRed(row[x]) + d), clamp255(qGreen(row[x]) + d), clamp255(qBlue(row[x]) + d));
        }
    }
    ImageOps::quantise(small, palette);
    image = small.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .convertToFormat(QImage::Format_RGB32);
}

// Finds the edges while the scene is still unaltered, draws them as coloured light on black, and
// then adds a wide glow and the sharp lines to the adjusted scene.
void TreatmentFilter::neon(QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    QImage soft = image.copy();
    ImageOps::boxBlur(soft, std::max(1, int(1.2 * m_unit)));
    const auto luma = ImageOps::luminance(soft);
    const auto edge = ImageOps::edges(luma, w, h);
    QImage lines(w, h, QImage::Format_RGB32);
    const QColor a = m_recipe.accent;
    const QColor b = m_recipe.accent2;
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(lines.scanLine(y));
        const QColor c = mix(a, b, double(y) / h);
        for (int x = 0; x < w; ++x) {
            // Tripling makes any edge of 85 or more shine at full strength, while a flat area
            // gives 0 and stays black, adding no light.
            const int e = std::min(255, edge[size_t(y) * w + x] * 3);
            row[x] = qRgb((c.red() * e) >> 8, (c.green() * e) >> 8, (c.blue() * e) >> 8);
        }
    }
    ImageOps::adjust(image, 0.9, 1.35, -0.22);
    const QImage glow = ImageOps::wideBlur(lines, int(10 * m_unit));
    ImageOps::addScaled(image, glow, 1.6);
    ImageOps::addScaled(image, lines, 0.9);
    bloom(image, 190, 20, 0.4);
}

// Redraws the picture from its brightness alone: the loop reads just the tone and edge arrays, so
// overwriting the rows as it goes does no harm.
void TreatmentFilter::sketch(QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    QImage soft = image.copy();
    ImageOps::boxBlur(soft, std::max(1, int(1.0 * m_unit)));
    auto luma = ImageOps::luminance(soft);
    const auto edge = ImageOps::edges(luma, w, h);
    // Stretch the tones to the full range so that a hazy scene still gets light paper and dark shadows.
    {
        const auto [low, high] = ImageOps::toneRange(luma);
        // With tones from 50 to 200, a value of 125 becomes 75 * 255 / 150 = 127. The minimum of 1
        // avoids dividing by zero in a picture of one even tone. Edges were measured earlier and
        // are not amplified by this.
        const int span = std::max(1, high - low);
        for (auto &v : luma)
            v = std::uint8_t(std::clamp((int(v) - low) * 255 / span, 0, 255));
    }
    const int spacing = std::max(3, int(5 * m_unit));
    const QRgb paper = qRgb(246, 241, 230);
    const int graphite = 58;
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int l = luma[size_t(y) * w + x];
            int ink = std::min(255, edge[size_t(y) * w + x] * 3);
            // Hatching: one direction for mid tones, crossed for shadows.
            const int wobble = int((x * 7 + y * 3) % 5) - 2;
            // The wobble shifts some pixels by one, which roughens the lines. A tone of 100 gets
            // ink 60 here; a tone of 60 gets 140 here and 90 on the crossing lines. Taking the
            // larger value keeps crossings from adding up to black.
            if (l < 130 && ((x + y + wobble / 2) % spacing) == 0)
                ink = std::max(ink, (130 - l) * 2);
            if (l < 90 && ((x - y + 4096 + wobble / 2) % spacing) == 0)
                ink = std::max(ink, (90 - l) * 3);
            if (l < 45 && ((x + 2 * y) % spacing) == 0)
                ink = std::max(ink, 200);
            // Keeps a little paper showing through even the heaviest stroke.
            ink = std::min(ink, 230);
            // Black paper areas still keep a tone of 192, about three quarters of full brightness,
            // so the hatching carries the shadows.
            const int tone = 255 - ((255 - l) / 4); // a smudge of the tone itself
            const int base = (tone * 256) / 256;
            auto ch = [&](int paperChannel) {
                const int v = (paperChannel * base) >> 8;
                return v + (((graphite - v) * ink) >> 8);
            };
            row[x] = qRgb(ch(qRed(paper)), ch(qGreen(paper)), ch(qBlue(paper)));
        }
    }
    paperTexture(image, 0.06);
}

// Reduces the scene to seven flat colours, pulls each toward the nearest entry of a fixed colour
// table, and draws dark contours before the paper goes on.
void TreatmentFilter::ink(QImage &image)
{
    static const QRgb woodblock[] = {0x1f3b63, 0x2f5f8a, 0x6f9fb8, 0xd9482b, 0xe07a5f, 0xd9a441, 0x8aa27a,
        0x4f6b4a, 0xf1e4c8, 0xe8d3a9, 0x2d2a26, 0xb7a27e};
    QImage flat = ImageOps::wideBlur(image, int(4 * m_unit));
    ImageOps::blend(flat, image, 0.4);
    QList<QColor> palette = ImageOps::extractPalette(flat, 7);
    for (QColor &c : palette) {
        QRgb nearest = woodblock[0];
        int best = INT32_MAX;
        for (QRgb candidate : woodblock) {
            const int dr = c.red() - qRed(candidate);
            const int dg = c.green() - qGreen(candidate);
            const int db = c.blue() - qBlue(candidate);
            const int d = dr * dr + dg * dg + db * db;
            // The strict comparison lets the earlier table entry win a tie. The squared distance
            // is at most 3 * 255 * 255, well inside an int.
            if (d < best) {
                best = d;
                nearest = candidate;
            }
        }
        // Goes 65 percent of the way, so the scene's own colours still show and two entries drawn
        // to the same table colour can stay distinct.
        c = mix(c, QColor(nearest), 0.65);
    }
    ImageOps::quantise(flat, palette);
    outline(flat, 14, qRgb(40, 34, 30), 1.0);
    paperTexture(flat, 0.08);
    image = flat;
}

void TreatmentFilter::lowPoly(QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    // Facets measure 34 units at detail 0 and 20 at detail 1, before the reduction for a subject.
    const double cell = (34 - 14 * m_recipe.detail) * m_unit * subjectScale();
    const int cols = int(std::ceil(w / cell)) + 1;
    const int rows = int(std::ceil(h / cell)) + 1;
    std::vector<QPointF> points(size_t(cols + 1) * (rows + 1));
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            // Border points stay put so that the mesh reaches every edge. Inner ones move by at
            // most 0.38 of a cell, under half, so neighbours in a row or column cannot swap places
            // before the clamp to the picture.
            const bool border = i == 0 || j == 0 || i == cols || j == rows;
            const double jx = border ? 0 : m_rng.range(-0.38, 0.38) * cell;
            const double jy = border ? 0 : m_rng.range(-0.38, 0.38) * cell;
            points[size_t(j) * (cols + 1) + i]
                = QPointF(std::min<double>(i * cell + jx, w), std::min<double>(j * cell + jy, h));
        }
    }
    // The facets are painted over the picture, so their colours have to come from a copy that
    // stays intact.
    QImage source = image.copy();
    QPainter p(&image);
    auto at = [&](int i, int j) { return points[size_t(j) * (cols + 1) + i]; };
    auto fill = [&](QPointF a, QPointF b, QPointF c) {
        const QPointF centre = (a + b + c) / 3.0;
        QColor colour = QColor::fromRgb(ImageOps::pixelAt(source, int(centre.x()), int(centre.y())));
        // Facets tilted toward the light are a little brighter.
        const double tilt = ((b - a).x() * (c - a).y() - (b - a).y() * (c - a).x()) > 0 ? 1.05 : 0.95;
        colour = scaleLightness(colour, tilt * m_rng.range(0.96, 1.04));
        const QPointF tri[3] = {a, b, c};
        // A one-pixel outline in the facet's own colour covers the hairline gaps between adjoining
        // triangles.
        p.setPen(QPen(colour, 1.0));
        p.setBrush(colour);
        p.drawPolygon(tri, 3);
    };
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            // Alternates the diagonal from cell to cell like a chessboard; a single direction
            // would show as a grain across the picture.
            const bool flip = ((i + j) & 1) != 0;
            if (flip) {
                fill(at(i, j), at(i + 1, j), at(i, j + 1));
                fill(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            } else {
                fill(at(i, j), at(i + 1, j + 1), at(i, j + 1));
                fill(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            }
        }
    }
    p.end();
    ImageOps::adjust(image, 1.05, 1.1);
}

// Scatters one seed per grid cell and gives each pixel to its nearest seed, which forms the panes.
// Seed colours are collected first, since the pixel loop then overwrites the picture.
void TreatmentFilter::stainedGlass(QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    const double cell = (30 - 12 * m_recipe.detail) * m_unit * subjectScale();
    const int cols = int(std::ceil(w / cell)) + 2;
    const int rows = int(std::ceil(h / cell)) + 2;
    std::vector<QPointF> seeds(size_t(cols) * rows);
    std::vector<QRgb> colours(seeds.size());
    // Each pane takes its colour from a single point; the blur makes that point stand for its
    // surroundings.
    QImage source = ImageOps::wideBlur(image, int(4 * m_unit));
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const QPointF s((i - 0.5 + m_rng.uniform()) * cell, (j - 0.5 + m_rng.uniform()) * cell);
            seeds[size_t(j) * cols + i] = s;
            QColor c = QColor::fromRgb(ImageOps::pixelAt(source, int(s.x()), int(s.y())));
            c = scaleLightness(scaleSaturation(c, 1.45), m_rng.range(0.92, 1.12));
            colours[size_t(j) * cols + i] = c.rgb();
        }
    }
    const double lead = 1.6 * m_unit;
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const int cj = int(y / cell);
        for (int x = 0; x < w; ++x) {
            const int ci = int(x / cell);
            // Squared distances to the nearest and second nearest seed, searched in the 3 by 3
            // cells around the pixel instead of among all seeds. Along the top and left, clamping
            // visits some seeds twice; the test against d1 stops the nearest from also counting as
            // its own neighbour, which would make the border 0 and paint lead there.
            double d1 = 1e18, d2 = 1e18;
            int best = 0;
            for (int dj = -1; dj <= 1; ++dj) {
                const int j = std::clamp(cj + dj, 0, rows - 1);
                for (int di = -1; di <= 1; ++di) {
                    const int i = std::clamp(ci + di, 0, cols - 1);
                    const QPointF &s = seeds[size_t(j) * cols + i];
                    const double d = (s.x() - x) * (s.x() - x) + (s.y() - y) * (s.y() - y);
                    if (d < d1) {
                        d2 = d1;
                        d1 = d;
                        best = j * cols + i;
                    } else if (d < d2 && d != d1) {
                        d2 = d;
                    }
                }
            }
            // Zero where two seeds are equally far away, and growing toward the middle of a pane.
            // The lead is therefore about twice the value of lead in width.
            const double border = (std::sqrt(d2) - std::sqrt(d1)) / 2;
            if (border < lead) {
                row[x] = qRgb(24, 22, 26);
            } else {
                // Light through glass: brighter in the middle of each pane.
                const double centre = std::sqrt(d1) / cell;
                // Gives 302 at the seed itself and about 212 one cell away from it.
                const int k = int(256 * (1.18 - 0.35 * centre));
                row[x] = scaleRgb(colours[size_t(best)], k);
            }
        }
    }
    bloom(image, 200, 14, 0.3);
}

void TreatmentFilter::popArt(QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    QImage flat = ImageOps::wideBlur(image, int(3 * m_unit));
    // A subject gets two more colours, so that it can stand out from its background.
    QList<QColor> palette = ImageOps::extractPalette(flat, m_recipe.subjects.isEmpty() ? 5 : 7);
    // Printed inks are bright even where the scene is dark: a night keeps its hues, not its gloom.
    for (QColor &c : palette) {
        // Dark entries are lifted after this: a lightness of 0.1 becomes 0.35. The palette is
        // changed before quantise(), so the picture receives the brightened inks.
        c = scaleLightness(scaleSaturation(c, 1.8), 1.08);
        if (c.lightnessF() < 0.3)
            c.setHslF(c.hslHueF(), c.hslSaturationF(), 0.3 + c.lightnessF() * 0.5);
    }
    ImageOps::quantise(flat, palette);
    // Halftone: dots that grow with the shade, on a grid tilted 45 degrees.
    const auto luma = ImageOps::luminance(image);
    // Shade is read against the picture's own range, so that a dark scene is not buried in dots.
    const auto [darkest, brightest] = ImageOps::toneRange(luma);
    // The floor of 48 stops a nearly even picture from having its slight differences blown up into
    // full dots and bare patches.
    const double range = std::max(48, brightest - darkest);
    const double pitch = 7.0 * m_unit;
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(flat.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // u and v are the pixel's position along the two diagonals, counted in dots; dividing
            // by the square root of 2 keeps the spacing at pitch pixels.
            const double u = (x + y) / (pitch * 1.41421);
            const double v = (x - y) / (pitch * 1.41421);
            const double fu = u - std::floor(u) - 0.5;
            const double fv = v - std::floor(v) - 0.5;
            const double dist = std::sqrt(fu * fu + fv * fv);
            // With tones from 40 to 140, a value of 90 has shade 0.5 and a dot radius of 0.275 of
            // the pitch. The darkest tone reaches 0.55, just over half, so its dots merge; the
            // brightest gets none.
            const double shade = std::clamp(1.0 - (luma[size_t(y) * w + x] - darkest) / range, 0.0, 1.0);
            if (dist < shade * 0.55)
                row[x] = scaleRgb(row[x], 150);
        }
    }
    outline(flat, 18, qRgb(16, 16, 20), 1.4);
    image = flat;
}

void TreatmentFilter::synthwave(QImage &image)
{
    // The low threshold lets mid tones glow as well. Scan lines go on last, so the bloom cannot
    // smear them.
    bloom(image, 120, 26, 0.7);
    ImageOps::adjust(image, 1.08, 1.3);
    // Faint scan lines.
    const int gap = std::max(2, int(3 * m_unit));
    // On a 512-pixel side every third row is dimmed to about 88 percent.
    for (int y = 0; y < image.height(); y += gap) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = scaleRgb(row[x], 225);
    }
}

void TreatmentFilter::pastel(QImage &image)
{
    const QImage soft = ImageOps::wideBlur(image, int(6 * m_unit));
    ImageOps::blend(image, soft, 0.45);
    ImageOps::adjust(image, 0.88, 1.0, 0.05);
    // A new QImage starts with undefined pixels; the gradient fill covers them all before the tint
    // is blended in.
    QImage tint(image.size(), QImage::Format_RGB32);
    QPainter p(&tint);
    QLinearGradient g(0, 0, image.width(), image.height());
    g.setColorAt(0, QColor(0xffd6e8));
    g.setColorAt(0.5, QColor(0xfff3d6));
    g.setColorAt(1, QColor(0xd6e8ff));
    p.fillRect(tint.rect(), g);
    p.end();
    ImageOps::blend(image, tint, 0.15);
    bloom(image, 190, 30, 0.3);
}

// Fills the picture with grout, then lays tiles over it, coloured from a copy made beforehand.
void TreatmentFilter::mosaic(QImage &image)
{
    const double tile = (14 - 5 * m_recipe.detail) * m_unit * subjectScale();
    const double grout = std::max(1.0, 1.3 * m_unit);
    QImage source = image.copy();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(0xd9d2c2));
    p.setPen(Qt::NoPen);
    int rowIndex = 0;
    for (double y = 0; y < image.height(); y += tile, ++rowIndex) {
        // Every other row starts half a tile to the left of the border, which gives a brickwork
        // bond without a gap at the edge. Tiles that stick out are clipped by the painter.
        const double offset = (rowIndex % 2) * tile * 0.5;
        for (double x = -offset; x < image.width(); x += tile) {
            const QPointF centre(x + tile / 2, y + tile / 2);
            QColor c = QColor::fromRgb(ImageOps::pixelAt(source, int(centre.x()), int(centre.y())));
            c = scaleLightness(scaleSaturation(c, 1.15), m_rng.range(0.9, 1.1));
            p.setBrush(c);
            // Shifts the tile along one diagonal by up to 0.6 of the grout width, so the joints
            // look laid by hand.
            const double jitter = m_rng.range(-0.6, 0.6) * grout;
            p.drawRoundedRect(
                QRectF(x + grout / 2 + jitter, y + grout / 2 - jitter, tile - grout, tile - grout),
                grout * 0.8, grout * 0.8);
        }
    }
    p.end();
}

void TreatmentFilter::fantasy(QImage &image)
{
    bloom(image, 135, 34, 0.75);
    ImageOps::adjust(image, 1.05, 1.2);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Adds light instead of covering, so motes brighten what lies beneath and grow stronger where
    // they overlap.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setPen(Qt::NoPen);
    // The number follows the area: at detail 0.4, a 512 by 512 picture gets 90 motes and a 1024 by
    // 1024 one 360. The leading factors are double, so the product cannot overflow an int.
    const int motes = int(90 * (0.6 + m_recipe.detail) * image.width() * image.height() / (512.0 * 512.0));
    for (int i = 0; i < motes; ++i) {
        const QPointF at(m_rng.uniform() * image.width(), m_rng.uniform() * image.height());
        const double r = m_rng.range(1.5, 6) * m_unit;
        const QColor c = m_rng.chance(0.5) ? mix(m_recipe.accent, QColor(0xffffff), 0.5) : QColor(0xfff0b0);
        QRadialGradient g(at, r);
        g.setColorAt(0, withAlpha(c, 0.8));
        g.setColorAt(1, withAlpha(c, 0));
        p.setBrush(g);
        p.drawEllipse(at, r, r);
    }
    p.end();
    ImageOps::vignette(image, 0.3);
}

// Flattens and outlines a copy while the picture itself stays unchanged, because the sky is then
// mixed back from it; the copy replaces the picture after that.
void TreatmentFilter::anime(QImage &image)
{
    QImage flat = ImageOps::wideBlur(image, int(2 * m_unit));
    ImageOps::blend(flat, image, 0.5);
    ImageOps::adjust(flat, 1.05, 1.3);
    QList<QColor> palette = ImageOps::extractPalette(flat, 12 + int(6 * m_recipe.detail));
    ImageOps::quantise(flat, palette);
    outline(flat, 22, qRgb(30, 26, 40), 0.9);
    // Keep the sky's gradient: cel shading belongs to the ground and the figures.
    const int skyEnd = int(m_recipe.horizon * image.height() * 0.85);
    for (int y = 0; y < std::min(skyEnd, image.height()); ++y) {
        const double t = double(y) / std::max(1, skyEnd);
        // The original's share is 179 of 256 in the top row, about 70 percent, and falls to
        // nothing at skyEnd, so no seam shows. It also softens contours that outline() drew in the
        // sky.
        const int a = int(256 * (1.0 - t) * 0.7);
        auto *row = reinterpret_cast<QRgb *>(flat.scanLine(y));
        const auto *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            row[x] = qRgb(qRed(row[x]) + (((qRed(src[x]) - qRed(row[x])) * a) >> 8),
                qGreen(row[x]) + (((qGreen(src[x]) - qGreen(row[x])) * a) >> 8),
                qBlue(row[x]) + (((qBlue(src[x]) - qBlue(row[x])) * a) >> 8));
        }
    }
    image = flat;
    bloom(image, 200, 16, 0.3);
}

// Colour goes first, so the later steps work on greys. Grain comes last, or the bloom would blur
// it and the vignette would dim it in the corners.
void TreatmentFilter::noir(QImage &image)
{
    ImageOps::grayscale(image);
    ImageOps::adjust(image, 1.4, 1.0, -0.04);
    bloom(image, 190, 22, 0.35);
    ImageOps::vignette(image, 0.55);
    ImageOps::grain(image, m_rng, 0.05);
}
