// Draws the loader's animation frames, "Layer 1.png" to "Layer 40.png", into the folder given as
// the only argument. The loader plays "Layer 40" first and then 1 to 39, one cycle a second, so
// frame k shows the wave at phase k / 40 and "Layer 40" is the cycle's start.
//
// The frames are white on transparent: the loader tints them when it shows them.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr int frameCount = 40;
// Twice the loader strip's size in points (0.6 of a 390-point screen by 30), for sharp frames
// on high-density screens.
constexpr int width = 468;
constexpr int height = 60;
constexpr int dotCount = 5;
constexpr double spacing = 44.0;
constexpr double smallRadius = 5.0;
constexpr double largeRadius = 13.0;

QImage drawFrame(double phase)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const double firstX = width / 2.0 - spacing * (dotCount - 1) / 2.0;
    for (int dot = 0; dot < dotCount; ++dot) {
        // A pulse runs along the dots; each dot swells and brightens as it passes.
        const double local = phase - static_cast<double>(dot) / dotCount;
        const double swell = std::pow(0.5 + 0.5 * std::cos(2.0 * std::numbers::pi * local), 3.0);
        const double radius = smallRadius + (largeRadius - smallRadius) * swell;
        painter.setOpacity(0.35 + 0.65 * swell);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(firstX + dot * spacing, height / 2.0), radius, radius);
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (int layer = 1; layer <= frameCount; ++layer) {
        const double phase = static_cast<double>(layer % frameCount) / frameCount;
        const QString path = folder + QStringLiteral("/Layer %1.png").arg(layer);
        if (!drawFrame(phase).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
