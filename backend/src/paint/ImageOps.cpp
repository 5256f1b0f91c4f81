/*
 * Filters and measures whole images for the painting code. Most functions change the image in
 * place, while the blurred copy, the bright pass and the measurements return new data. Scan lines
 * are read as QRgb, so images have to be in a 32-bit format, and functions that take two images
 * need the second to be at least as large as the first. Weights are mostly integers where 256
 * stands for 1.0, so a shift by 8 replaces a division; the grey weights 54, 183 and 19 add up to
 * exactly 256.
 */
#include "paint/ImageOps.h"

#include "paint/Rng.h"

#include <algorithm>
#include <cmath>

namespace ImageOps {

namespace {

inline int clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// One box pass over `count` values spaced `stride` apart, three channels at once.
void boxLine(const QRgb *in, QRgb *out, int count, int stride, int radius)
{
    // Division by the window as a fixed-point multiply: exact enough for 8-bit channels and much
    // cheaper than three divisions a pixel.
    const std::uint32_t reciprocal = (1u << 24) / std::uint32_t(2 * radius + 1) + 1;
    int r = 0, g = 0, b = 0;
    // Positions past either end repeat the edge pixel, so borders neither darken nor read outside
    // the line.
    auto at = [&](int i) { return in[std::clamp(i, 0, count - 1) * stride]; };
    // Fills the window around position 0; from there the loop below adds one pixel and drops one
    // per step, so the cost does not grow with the radius.
    for (int i = -radius; i <= radius; ++i) {
        const QRgb p = at(i);
        r += qRed(p);
        g += qGreen(p);
        b += qBlue(p);
    }
    for (int i = 0; i < count; ++i) {
        // Writes before the window slides, since the sums at this point cover i - radius to i +
        // radius. The input has to be a separate buffer, because sub is read from positions whose
        // output is already written.
        out[i * stride] = qRgb(int((std::uint64_t(r) * reciprocal) >> 24),
            int((std::uint64_t(g) * reciprocal) >> 24), int((std::uint64_t(b) * reciprocal) >> 24));
        const QRgb add = at(i + radius + 1);
        const QRgb sub = at(i - radius);
        r += qRed(add) - qRed(sub);
        g += qGreen(add) - qGreen(sub);
        b += qBlue(add) - qBlue(sub);
    }
}

} // namespace

// Runs three box blurs in each direction, which comes close to a Gaussian. A radius below 1 or a
// null image leaves everything as it is.
void boxBlur(QImage &image, int radius)
{
    if (radius < 1 || image.isNull())
        return;
    const int w = image.width();
    const int h = image.height();
    std::vector<QRgb> line(static_cast<size_t>(w));
    // Vertical passes walk down the rows keeping one running sum per column and channel, so that
    // memory is read in order.
    std::vector<int> sums(size_t(w) * 3);
    // Despite its name this holds a copy of the whole image, which the vertical pass reads while
    // it overwrites the rows.
    std::vector<QRgb> column(size_t(w) * h);
    // The added 1 makes up for the truncated division. With radius 1, three values of 255 sum to
    // 765 and come back as 255; without it they would give 254, and flat areas would darken with
    // every pass.
    const std::uint32_t reciprocal = (1u << 24) / std::uint32_t(2 * radius + 1) + 1;
    auto divide = [reciprocal](int sum) { return int((std::uint64_t(sum) * reciprocal) >> 24); };
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            // boxLine() needs its input untouched while it writes the row, hence the copy.
            std::copy(row, row + w, line.begin());
            boxLine(line.data(), row, w, 1, radius);
        }
        // Has to follow the horizontal pass of the same round, so that the vertical one starts
        // from its result.
        for (int y = 0; y < h; ++y)
            std::copy_n(
                reinterpret_cast<const QRgb *>(image.constScanLine(y)), w, column.begin() + long(y) * w);
        auto rowAt = [&](int y) { return column.data() + size_t(std::clamp(y, 0, h - 1)) * w; };
        // Sums left over from the previous pass have to go before the window around row 0 is added
        // up.
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = -radius; y <= radius; ++y) {
            const QRgb *src = rowAt(y);
            for (int x = 0; x < w; ++x) {
                sums[size_t(x) * 3] += qRed(src[x]);
                sums[size_t(x) * 3 + 1] += qGreen(src[x]);
                sums[size_t(x) * 3 + 2] += qBlue(src[x]);
            }
        }
        for (int y = 0; y < h; ++y) {
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            const QRgb *add = rowAt(y + radius + 1);
            const QRgb *sub = rowAt(y - radius);
            for (int x = 0; x < w; ++x) {
                int *s = &sums[size_t(x) * 3];
                // As in boxLine(), the output is taken first and the window then moves down one
                // row.
                out[x] = qRgb(divide(s[0]), divide(s[1]), divide(s[2]));
                s[0] += qRed(add[x]) - qRed(sub[x]);
                s[1] += qGreen(add[x]) - qGreen(sub[x]);
                s[2] += qBlue(add[x]) - qBlue(sub[x]);
            }
        }
    }
}

// Blurs a shrunken copy and scales it back up, which is far cheaper than a wide blur at full size
// and loses only detail the blur would remove anyway.
QImage wideBlur(const QImage &image, int radius)
{
    // Radius 12 shrinks by 3 and blurs with radius 2; radius 40 reaches the limit of 8 and also
    // blurs with 2.
    const int factor = std::clamp(radius / 4, 1, 8);
    // At least one pixel is kept in each direction, and the conversion pins the 32-bit format that
    // boxBlur() relies on.
    QImage small = image
                       .scaled(std::max(1, image.width() / factor), std::max(1, image.height() / factor),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    boxBlur(small, std::max(1, radius / factor / 2));
    return small.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// Returns one byte per pixel, row by row without padding, which is the layout edges() indexes.
// White gives 255 * 256 >> 8 = 255, so the byte cannot overflow.
std::vector<std::uint8_t> luminance(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    std::vector<std::uint8_t> out(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            out[size_t(y) * w + x]
                = std::uint8_t((qRed(row[x]) * 54 + qGreen(row[x]) * 183 + qBlue(row[x]) * 19) >> 8);
    }
    return out;
}

// Finds the dark and bright levels that leave just under 5% of the values outside on either side,
// so a few stray pixels do not set the range.
std::pair<int, int> toneRange(const std::vector<std::uint8_t> &luma)
{
    int histogram[256] = {};
    for (const std::uint8_t v : luma)
        ++histogram[v];
    // With 1000 values the tail is 50, and low stops at the first level where 50 or more values
    // have been counted. Below 20 values, or with none, the tail is 0 and the result is the full
    // range 0 to 255.
    const size_t tail = luma.size() / 20;
    int low = 0, high = 255;
    for (size_t seen = 0; low < 255 && (seen += size_t(histogram[low])) < tail;)
        ++low;
    for (size_t seen = 0; high > 0 && (seen += size_t(histogram[high])) < tail;)
        --high;
    return {low, high};
}

// Measures the brightness change around each pixel with the Sobel kernels, gx across and gy down.
// The luma needs at least w * h values.
std::vector<std::uint8_t> edges(const std::vector<std::uint8_t> &luma, int w, int h)
{
    std::vector<std::uint8_t> out(size_t(w) * h, 0);
    auto L = [&](int x, int y) {
        // Neighbours outside the picture repeat the border pixel, so the frame itself does not
        // show up as an edge.
        return int(luma[size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int gx = -L(x - 1, y - 1) - 2 * L(x - 1, y) - L(x - 1, y + 1) + L(x + 1, y - 1)
                + 2 * L(x + 1, y) + L(x + 1, y + 1);
            const int gy = -L(x - 1, y - 1) - 2 * L(x, y - 1) - L(x + 1, y - 1) + L(x - 1, y + 1)
                + 2 * L(x, y + 1) + L(x + 1, y + 1);
            // A sharp upright step from black to white gives gx = 4 * 255, which the division
            // brings to 255. Slanted edges can add gy on top, hence the cap.
            out[size_t(y) * w + x] = std::uint8_t(std::min(255, (std::abs(gx) + std::abs(gy)) / 4));
        }
    }
    return out;
}

void addScaled(QImage &target, const QImage &light, double amount)
{
    // The amount has no upper limit, so sums can pass 255 and have to be clamped below.
    const int a = int(amount * 256);
    for (int y = 0; y < target.height(); ++y) {
        auto *t = reinterpret_cast<QRgb *>(target.scanLine(y));
        const auto *l = reinterpret_cast<const QRgb *>(light.constScanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            t[x] = qRgb(clamp255(qRed(t[x]) + ((qRed(l[x]) * a) >> 8)),
                clamp255(qGreen(t[x]) + ((qGreen(l[x]) * a) >> 8)),
                clamp255(qBlue(t[x]) + ((qBlue(l[x]) * a) >> 8)));
        }
    }
}

// Brightens towards white without clipping, then applies the amount as a mix between the old and
// the screened value.
void screen(QImage &target, const QImage &light, double amount)
{
    const int a = int(amount * 256);
    for (int y = 0; y < target.height(); ++y) {
        auto *t = reinterpret_cast<QRgb *>(target.scanLine(y));
        const auto *l = reinterpret_cast<const QRgb *>(light.constScanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            auto ch = [&](int base, int add) {
                // For a base and a light of 128, 127 * 127 / 255 is 63 and s is 192; with amount
                // 0.5 the channel ends at 160. The result is not clamped, so the amount has to
                // stay between 0 and 1.
                const int s = 255 - ((255 - base) * (255 - add)) / 255;
                return base + (((s - base) * a) >> 8);
            };
            t[x] = qRgb(
                ch(qRed(t[x]), qRed(l[x])), ch(qGreen(t[x]), qGreen(l[x])), ch(qBlue(t[x]), qBlue(l[x])));
        }
    }
}

void blend(QImage &target, const QImage &other, double t)
{
    // Because a stays within 0 to 256, each channel ends between its two inputs and needs no
    // clamp. At 256 the result is exactly the other image.
    const int a = std::clamp(int(t * 256), 0, 256);
    for (int y = 0; y < target.height(); ++y) {
        auto *p = reinterpret_cast<QRgb *>(target.scanLine(y));
        const auto *o = reinterpret_cast<const QRgb *>(other.constScanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            p[x] = qRgb(qRed(p[x]) + (((qRed(o[x]) - qRed(p[x])) * a) >> 8),
                qGreen(p[x]) + (((qGreen(o[x]) - qGreen(p[x])) * a) >> 8),
                qBlue(p[x]) + (((qBlue(o[x]) - qBlue(p[x])) * a) >> 8));
        }
    }
}

void adjust(QImage &image, double contrast, double saturation, double brightness)
{
    // A lookup table for the tone curve keeps this cheap on large pictures.
    int curve[256];
    // Contrast turns around the middle value 128: at 1.2 with no brightness change, 200 becomes 72
    // * 1.2 + 128, rounded to 214. Brightness is a share of the full range.
    for (int i = 0; i < 256; ++i)
        curve[i] = clamp255(int(std::lround((i - 128) * contrast + 128 + brightness * 255)));
    const int s = int(saturation * 256);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = curve[qRed(row[x])];
            const int g = curve[qGreen(row[x])];
            const int b = curve[qBlue(row[x])];
            // The grey is taken after the curve, so saturation spreads the channels around the new
            // tone. An s of 0 leaves grey, 256 changes nothing, and more pushes them apart and
            // needs the clamp.
            const int grey = (r * 54 + g * 183 + b * 19) >> 8;
            row[x] = qRgb(clamp255(grey + (((r - grey) * s) >> 8)), clamp255(grey + (((g - grey) * s) >> 8)),
                clamp255(grey + (((b - grey) * s) >> 8)));
        }
    }
}

void vignette(QImage &image, double strength)
{
    const int w = image.width();
    const int h = image.height();
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    // Scales squared distances so that the corner is 1 whatever the aspect ratio.
    const double norm = 1.0 / (cx * cx + cy * cy);
    // The horizontal part is the same for every row, so it is worked out once per column.
    std::vector<double> dx2(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x)
        dx2[size_t(x)] = (x - cx) * (x - cx) * norm;
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const double dy2 = (y - cy) * (y - cy) * norm;
        for (int x = 0; x < w; ++x) {
            const double d = dx2[size_t(x)] + dy2; // 0 centre, 1 corner
            // Squaring d again keeps the middle nearly untouched. At strength 0.3 the factor is
            // 133 of 256 in the corner but still 248 halfway there. Above a strength of 0.625 it
            // turns negative in the corners, and the clamp makes them black.
            const int f = int(256 * (1.0 - strength * d * d * 1.6));
            row[x] = qRgb(clamp255((qRed(row[x]) * f) >> 8), clamp255((qGreen(row[x]) * f) >> 8),
                clamp255((qBlue(row[x]) * f) >> 8));
        }
    }
}

void grain(QImage &image, Rng &rng, double amount)
{
    const int a = int(std::lround(amount * 255));
    // An amount that rounds to 0 returns before any number is drawn, so the Rng is left where it
    // was.
    if (a <= 0)
        return;
    // Counts the possible offsets from -a to a. For a = 12 that is 25, and the largest 16-bit draw
    // scales to 24, giving +12.
    const std::uint32_t span = std::uint32_t(2 * a + 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Every row begins with a fresh number because x = 0 passes the test below, so bits left
        // over from the row above are not used.
        std::uint64_t bits = 0;
        for (int x = 0; x < image.width(); ++x) {
            // Four 16-bit draws from each 64-bit number, scaled into the range by a multiply.
            if ((x & 3) == 0)
                bits = rng.next();
            const int n = int(((bits & 0xffff) * span) >> 16) - a;
            bits >>= 16;
            // All three channels get the same offset, so the grain changes brightness and adds no
            // coloured specks.
            row[x]
                = qRgb(clamp255(qRed(row[x]) + n), clamp255(qGreen(row[x]) + n), clamp255(qBlue(row[x]) + n));
        }
    }
}

void grayscale(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = (qRed(row[x]) * 54 + qGreen(row[x]) * 183 + qBlue(row[x]) * 19) >> 8;
            row[x] = qRgb(g, g, g);
        }
    }
}

// Keeps the light parts of a picture and fades the rest to black; one factor for the three
// channels preserves their proportions.
QImage brightPass(const QImage &image, int threshold)
{
    QImage out(image.size(), QImage::Format_RGB32);
    // Prevents a division by zero at a threshold of 255.
    const int range = std::max(1, 255 - threshold);
    for (int y = 0; y < image.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int l = (qRed(in[x]) * 54 + qGreen(in[x]) * 183 + qBlue(in[x]) * 19) >> 8;
            // The factor ramps up from 0 at the threshold, so there is no hard cut. With threshold
            // 200, a luminance of 228 gives 130 of 256 and 255 gives the full 256.
            const int k = std::max(0, l - threshold) * 256 / range;
            o[x] = qRgb((qRed(in[x]) * k) >> 8, (qGreen(in[x]) * k) >> 8, (qBlue(in[x]) * k) >> 8);
        }
    }
    return out;
}

void quantise(QImage &image, const QList<QColor> &palette)
{
    // Without colours there is nothing to choose from, so the image stays unchanged.
    if (palette.isEmpty())
        return;
    std::vector<QRgb> colours;
    for (const QColor &c : palette)
        colours.push_back(c.rgb());
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            int best = 0;
            int bestDistance = INT32_MAX;
            for (size_t i = 0; i < colours.size(); ++i) {
                const int dr = qRed(row[x]) - qRed(colours[i]);
                const int dg = qGreen(row[x]) - qGreen(colours[i]);
                const int db = qBlue(row[x]) - qBlue(colours[i]);
                // Differences in green weigh most and in blue least. The largest possible sum, 9 *
                // 255 * 255, fits easily into an int.
                const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                // The strict comparison lets the earlier palette entry win a tie, so palette order
                // matters.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = int(i);
                }
            }
            row[x] = colours[size_t(best)];
        }
    }
}

QList<QColor> extractPalette(const QImage &image, int count)
{
    // Median cut on a coarse sample: deterministic and fast enough for any size.
    std::vector<QRgb> sample;
    // A width of 1000 gives a step of 15 and 67 columns; anything narrower than 128 pixels is
    // sampled in full.
    const int stepX = std::max(1, image.width() / 64);
    const int stepY = std::max(1, image.height() / 64);
    for (int y = 0; y < image.height(); y += stepY) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += stepX)
            sample.push_back(row[x]);
    }
    struct Box
    {
        // A half-open range into sample. The boxes always divide the whole sample between them
        // without overlap.
        size_t begin, end;
    };
    std::vector<Box> boxes {{0, sample.size()}};
    while (int(boxes.size()) < count) {
        size_t widest = 0;
        int widestRange = -1;
        int widestChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            for (int channel = 0; channel < 3; ++channel) {
                int lo = 255, hi = 0;
                for (size_t k = boxes[i].begin; k < boxes[i].end; ++k) {
                    const int v = (sample[k] >> (16 - 8 * channel)) & 0xff;
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                // Looks for the widest channel range over all boxes; on a tie the first one found
                // is kept.
                if (hi - lo > widestRange) {
                    widestRange = hi - lo;
                    widest = i;
                    widestChannel = channel;
                }
            }
        }
        // Stops early once no box can be split, because each holds one colour or fewer than two
        // pixels. The palette may then be shorter than count.
        if (widestRange <= 0)
            break;
        Box box = boxes[widest];
        const int shift = 16 - 8 * widestChannel;
        // Sorts within the chosen box alone, so the ranges of the other boxes stay valid.
        std::sort(sample.begin() + long(box.begin), sample.begin() + long(box.end),
            [shift](QRgb a, QRgb b) { return ((a >> shift) & 0xff) < ((b >> shift) & 0xff); });
        // Splits by number of pixels, not by value. The box holds at least two, so neither half is
        // empty.
        const size_t middle = (box.begin + box.end) / 2;
        boxes[widest] = {box.begin, middle};
        boxes.push_back({middle, box.end});
    }
    QList<QColor> palette;
    for (const Box &box : boxes) {
        long r = 0, g = 0, b = 0;
        const long n = long(box.end - box.begin);
        // Happens when the image gave no samples; skipping the box avoids a division by zero and
        // leaves the palette empty.
        if (n == 0)
            continue;
        for (size_t k = box.begin; k < box.end; ++k) {
            r += qRed(sample[k]);
            g += qGreen(sample[k]);
            b += qBlue(sample[k]);
        }
        // Each box contributes its average colour, so the result need not occur in the image. A
        // count of 1 or less still gives one, the average of the whole sample.
        palette.append(QColor(int(r / n), int(g / n), int(b / n)));
    }
    return palette;
}

// Coordinates outside the picture read the nearest edge pixel. The image must not be empty, as
// there would be no valid position to clamp to.
QRgb pixelAt(const QImage &image, int x, int y)
{
    x = std::clamp(x, 0, image.width() - 1);
    y = std::clamp(y, 0, image.height() - 1);
    return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
}

} // namespace ImageOps
