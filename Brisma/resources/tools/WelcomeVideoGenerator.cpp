// Draws the welcome tour's video as numbered frames, and its last frame as the page's still
// picture: a prompt is typed into a field, then the picture it describes is painted in, stroke
// by stroke. The build's brisma_welcome_video target encodes the frames into
// "resources/video/Comap 1_2.mp4"; the still is what remains once the video has ended, so the two
// must come from the same drawing.
//
// usage: WelcomeVideoGenerator FRAME_FOLDER STILL.jpg

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// A phone screen in points: the page shows the video aspect-fitted, so it fills the screen.
constexpr int width = 390;
constexpr int height = 844;
// Frame times in main and the sparkle seed in drawFrame both depend on this, so the encoder has to
// use the same rate for the video to last its six seconds.
constexpr int framesPerSecond = 24;
constexpr double duration = 6.0;

const QString prompt = QStringLiteral("a lighthouse on a cliff at dusk, oil painting");
const QRectF promptField(24, 92, width - 48, 64);
const QRectF canvas(24, 184, width - 48, 452);

double clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

double smooth(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// The finished painting, drawn once at the canvas's size.
QImage paintArtwork(double beamAngle)
{
    QImage art(canvas.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = art.width();
    const double h = art.height();

    QLinearGradient sky(0, 0, 0, h * 0.62);
    sky.setColorAt(0.0, QColor(0x1d, 0x12, 0x4a));
    sky.setColorAt(0.45, QColor(0x6b, 0x2a, 0x7a));
    sky.setColorAt(0.8, QColor(0xe8, 0x6a, 0x4a));
    sky.setColorAt(1.0, QColor(0xff, 0xb8, 0x6b));
    p.fillRect(QRectF(0, 0, w, h * 0.62), sky);

    // drawFrame repaints the artwork for every frame because the beam moves. The fixed seed puts
    // the stars in the same places each time; without it they would flicker. Adding or reordering
    // a draw shifts all the later stars.
    QRandomGenerator stars(7);
    p.setPen(Qt::NoPen);
    for (int index = 0; index < 40; ++index) {
        const double x = stars.bounded(w);
        const double y = stars.bounded(h * 0.35);
        p.setBrush(QColor(255, 255, 255, 90 + stars.bounded(140)));
        const double r = 0.6 + stars.bounded(1.2);
        p.drawEllipse(QPointF(x, y), r, r);
    }

    QRadialGradient glow(QPointF(w * 0.72, h * 0.2), 60);
    glow.setColorAt(0.0, QColor(255, 240, 210, 255));
    // Nearly solid out to 35% of the radius, 21 pixels, then a sharp drop by 24 pixels: a bright
    // disc with a faint halo around it.
    glow.setColorAt(0.35, QColor(255, 230, 190, 255));
    glow.setColorAt(0.4, QColor(255, 220, 170, 90));
    glow.setColorAt(1.0, QColor(255, 220, 170, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(w * 0.72, h * 0.2), 60, 60);

    // The sea, with brushy light on the waves.
    QLinearGradient sea(0, h * 0.6, 0, h);
    sea.setColorAt(0.0, QColor(0x2a, 0x2f, 0x6e));
    sea.setColorAt(1.0, QColor(0x0b, 0x10, 0x2c));
    // The sky runs to 62% of the height and the sea starts at 60%, so the overlap leaves no gap at
    // the horizon.
    p.fillRect(QRectF(0, h * 0.6, w, h * 0.4), sea);
    QRandomGenerator waves(11);
    for (int index = 0; index < 46; ++index) {
        const double y = h * 0.62 + waves.bounded(h * 0.36);
        const double x = waves.bounded(w);
        const double length = 14 + waves.bounded(40.0);
        // Runs from 0 at the horizon to 1 at the bottom edge, so strokes fade towards the viewer:
        // opacity is about 172 for the highest ones and 37 for the lowest.
        const double depth = (y - h * 0.6) / (h * 0.4);
        p.setPen(
            QPen(QColor(255, 190, 140, int(150 * (1.0 - depth)) + 30), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, y), QPointF(x + length, y - 1.5));
    }

    // The cliff and the lighthouse.
    QPainterPath cliff;
    cliff.moveTo(0, h * 0.5);
    cliff.cubicTo(w * 0.12, h * 0.47, w * 0.26, h * 0.52, w * 0.36, h * 0.6);
    cliff.cubicTo(w * 0.42, h * 0.7, w * 0.38, h * 0.85, w * 0.46, h);
    cliff.lineTo(0, h);
    cliff.closeSubpath();
    // The waves left a coloured pen behind, which would otherwise outline the cliff and the tower.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x14, 0x0d, 0x24));
    p.drawPath(cliff);

    // Shared by the beam's tip, the centre of its light and the bulb, so moving it moves all
    // three; the tower is placed separately.
    const QPointF lamp(w * 0.17, h * 0.33);
    QPainterPath tower;
    tower.moveTo(w * 0.13, h * 0.49);
    tower.lineTo(w * 0.15, h * 0.35);
    tower.lineTo(w * 0.19, h * 0.35);
    tower.lineTo(w * 0.21, h * 0.49);
    tower.closeSubpath();
    p.setBrush(QColor(0xf2, 0xe8, 0xdc));
    p.drawPath(tower);
    p.setBrush(QColor(0xd9, 0x2d, 0x23));
    for (double band : {0.38, 0.43})
        p.drawRect(QRectF(w * 0.13, h * band, w * 0.08, h * 0.018));
    p.setBrush(QColor(0x2a, 0x1c, 0x30));
    p.drawRect(QRectF(w * 0.145, h * 0.315, w * 0.05, h * 0.035));

    // The beam sweeps slowly out to sea.
    QPainterPath beam;
    // Half the beam's angle in radians, so the whole is about 14 degrees wide. The y axis points
    // down, so a positive beamAngle tilts the beam below the horizontal.
    const double spread = 0.12;
    beam.moveTo(lamp);
    beam.lineTo(lamp + QPointF(std::cos(beamAngle - spread), std::sin(beamAngle - spread)) * w * 1.2);
    beam.lineTo(lamp + QPointF(std::cos(beamAngle + spread), std::sin(beamAngle + spread)) * w * 1.2);
    beam.closeSubpath();
    // The light fades out at 1.1 widths, short of the beam's far edge at about 1.2, so that
    // straight edge does not show.
    QRadialGradient beamLight(lamp, w * 1.1);
    beamLight.setColorAt(0.0, QColor(255, 244, 200, 170));
    beamLight.setColorAt(1.0, QColor(255, 244, 200, 0));
    p.setBrush(beamLight);
    p.drawPath(beam);
    p.setBrush(QColor(255, 246, 210));
    p.drawEllipse(lamp, 6, 6);
    return art;
}

// Brush dabs that uncover the painting in the order of a loose, diagonal sweep.
QImage revealMask(double progress)
{
    QImage mask(canvas.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // Only the mask's opacity matters: drawFrame keeps the painting where the mask is opaque and
    // drops it where it is clear.
    mask.fill(Qt::transparent);
    if (progress <= 0.0)
        return mask;
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The same seed for every frame gives the same dabs, so from one frame to the next a dab can
    // only grow.
    QRandomGenerator dabs(3);
    constexpr int count = 220;
    for (int index = 0; index < count; ++index) {
        const double x = dabs.bounded(double(mask.width()));
        const double y = dabs.bounded(double(mask.height()));
        const double radius = 34 + dabs.bounded(30.0);
        // Dabs near the top left come first; a little chance keeps the sweep lively.
        const double order
            = 0.75 * (x / mask.width() + y / mask.height()) / 2.0 + 0.25 * dabs.generateDouble();
        // order lies between 0 and 1, and each dab takes 0.2 of the progress to grow: one with
        // order 0.5 starts at 0.4 and is full at 0.6. The factor 0.8 lets the latest dabs finish
        // by 1.
        const double grown = smooth(order * 0.8, order * 0.8 + 0.2, progress);
        // Skipped only after its four random draws, so a dab that has not started does not change
        // the ones after it.
        if (grown <= 0.0)
            continue;
        QRadialGradient dab(QPointF(x, y), radius * grown);
        dab.setColorAt(0.0, QColor(0, 0, 0, 255));
        dab.setColorAt(0.7, QColor(0, 0, 0, 255));
        dab.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setBrush(dab);
        p.drawEllipse(QPointF(x, y), radius * grown, radius * grown * 0.8);
    }
    // Random dabs may leave gaps; filling the mask guarantees that the finished painting is whole.
    if (progress >= 1.0)
        p.fillRect(mask.rect(), Qt::black);
    return mask;
}

// Everything here follows from t alone, so a frame does not depend on the ones drawn before it.
// Later steps paint over earlier ones.
void drawFrame(QPainter &p, double t, const QString &family)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient background(0, 0, 0, height);
    background.setColorAt(0.0, QColor(0x0c, 0x0b, 0x1a));
    background.setColorAt(1.0, QColor(0x1c, 0x12, 0x36));
    p.fillRect(QRectF(0, 0, width, height), background);

    // The prompt field, typed into over the first two seconds.
    const double typed = smooth(0.3, 2.3, t);
    // At t = 0.8 about 0.156 of the 45 characters are typed, which rounds to 7: "a light".
    const int letters = int(std::round(prompt.size() * typed));
    QPainterPath field;
    field.addRoundedRect(promptField, 16, 16);
    p.fillPath(field, QColor(255, 255, 255, 20));
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.0));
    p.drawPath(field);
    QFont font(family);
    font.setPixelSize(16);
    p.setFont(font);
    const QRectF textRect = promptField.adjusted(18, 0, -18, 0);
    const QString shown = prompt.left(letters);
    p.setPen(QColor(255, 255, 255, 235));
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, shown);
    // Blinks in a 0.6-second cycle, lit for the first 0.35, and goes away 0.3 seconds after the
    // typing ends.
    const bool caretOn = t < 2.6 && std::fmod(t, 0.6) < 0.35;
    if (caretOn) {
        const QFontMetricsF metrics(font);
        // Capped at the text's right edge, so a font that sets the prompt wider than the field
        // does not push the caret outside it.
        const double x = textRect.left() + std::min(metrics.horizontalAdvance(shown), textRect.width());
        p.fillRect(QRectF(x + 1, promptField.center().y() - 10, 2, 20), QColor(0xff, 0x4b, 0x40));
    }

    // The canvas, and the painting coming through it.
    QPainterPath frame;
    frame.addRoundedRect(canvas, 22, 22);
    p.fillPath(frame, QColor(255, 255, 255, 14));
    // Starts just after the last letter at 2.3 and is complete at 5.0, which leaves about a second
    // of finished painting.
    const double reveal = smooth(2.4, 5.0, t);
    const double beamAngle = 0.15 + 0.25 * std::sin(t * 0.8);
    QImage art = paintArtwork(beamAngle);
    {
        // The block ends this painter before art is drawn onto the frame below.
        QPainter mask(&art);
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        mask.drawImage(0, 0, revealMask(reveal));
    }
    // The clip rounds the painting's corners and must be undone, or it would also cut the outline
    // drawn last.
    p.save();
    p.setClipPath(frame);
    p.drawImage(canvas.topLeft(), art);
    p.restore();

    // Sparkles ride along while the paint goes on.
    const double sparkle = smooth(2.3, 2.8, t) * (1.0 - smooth(4.8, 5.6, t));
    if (sparkle > 0.0) {
        // Seeded from the time, so the sparkles jump from frame to frame but come out the same on
        // every run.
        QRandomGenerator dots(int(t * framesPerSecond) + 100);
        p.setPen(Qt::NoPen);
        for (int index = 0; index < 14; ++index) {
            // Scatters each sparkle from 0.1 behind the reveal to 0.15 ahead of it, so they keep
            // near the advancing paint.
            const double along = clamp01(reveal + dots.bounded(0.25) - 0.1);
            const double x = canvas.left() + canvas.width() * clamp01(along * 1.2 - dots.bounded(0.3));
            const double y = canvas.top() + canvas.height() * clamp01(along * 1.1 - dots.bounded(0.35) + 0.1);
            const double r = 1.5 + dots.bounded(2.5);
            p.setBrush(QColor(255, 236, 190, int(220 * sparkle)));
            p.drawEllipse(QPointF(x, y), r, r);
        }
    }
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.0));
    // Without this, the brush of the last sparkle would fill the whole canvas.
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FRAME_FOLDER STILL.jpg\n", argv[0]);
        return 2;
    }
    // Must come before the application object, which picks its platform plugin from this variable;
    // a value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    QString family = QStringLiteral("Inter");
    const int fontId = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/opentype/inter/Inter-Regular.otf"));
    // A font file that cannot be loaded is not an error: the family name stays, and Qt matches it
    // against the installed fonts.
    if (fontId >= 0 && !QFontDatabase::applicationFontFamilies(fontId).isEmpty())
        family = QFontDatabase::applicationFontFamilies(fontId).first();

    // 6 seconds at 24 make 144 frames, the last at t = 143 / 24, about 5.96.
    const int frames = int(duration * framesPerSecond);
    QImage last;
    for (int index = 0; index < frames; ++index) {
        // A new QImage holds uninitialised pixels; the background in drawFrame covers all of them.
        QImage image(width, height, QImage::Format_RGB32);
        QPainter painter(&image);
        drawFrame(painter, double(index) / framesPerSecond, family);
        painter.end();
        // Padded to four digits, frame_0000 to frame_0143, so the names sort in playing order.
        const QString path
            = QDir(folder).filePath(QStringLiteral("frame_%1.png").arg(index, 4, 10, QLatin1Char('0')));
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        last = image;
    }
    if (!last.save(QString::fromLocal8Bit(argv[2]), "JPG", 88)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
