#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <cstdint>
#include <utility>
#include <vector>

class Rng;

// Pixel operations on opaque 32-bit pictures (QImage::Format_RGB32) that QPainter does not offer.
// All are deterministic and single-threaded: one picture is painted on one thread.
namespace ImageOps {

// Approximate Gaussian blur: three box passes in each direction.
void boxBlur(QImage &image, int radius);
// A wide, cheap blur: blurs a reduced copy and scales it back.
QImage wideBlur(const QImage &image, int radius);

// Luminance of every pixel, 0..255.
std::vector<std::uint8_t> luminance(const QImage &image);
// The darkest and brightest luminance once the darkest and brightest twentieth of the pixels are
// left out: the picture's own range of tones, untouched by a few specks.
std::pair<int, int> toneRange(const std::vector<std::uint8_t> &luma);
// Edge strength (Sobel on luminance), 0..255.
std::vector<std::uint8_t> edges(const std::vector<std::uint8_t> &luma, int width, int height);

// out = a + b * amount, per channel, clamped (light adding up, as a glow does).
void addScaled(QImage &target, const QImage &light, double amount);
// Screen blend of `light` into target with the given strength.
void screen(QImage &target, const QImage &light, double amount);
// Linear mix target = target * (1 - t) + other * t.
void blend(QImage &target, const QImage &other, double t);

// Contrast around mid-grey and saturation around each pixel's own grey.
void adjust(QImage &image, double contrast, double saturation, double brightness = 0.0);
void vignette(QImage &image, double strength);
void grain(QImage &image, Rng &rng, double amount);
void grayscale(QImage &image);
// Keeps the bright parts only (for glows): everything under `threshold` becomes black.
QImage brightPass(const QImage &image, int threshold);

// The colours of `palette` nearest to each pixel (plain distance in RGB).
void quantise(QImage &image, const QList<QColor> &palette);
// A palette of `count` colours drawn from the picture itself (median cut on a sample).
QList<QColor> extractPalette(const QImage &image, int count);

// Colour at (x, y), clamped to the picture.
QRgb pixelAt(const QImage &image, int x, int y);

} // namespace ImageOps
