/*
 * Checks the painter by measuring its pictures, with no stored reference images. The tests for
 * seed, colour words, guidance and starting image paint two jobs that differ in that one input,
 * reduce the pictures to numbers with difference() or stats(), and demand a clear margin. How a
 * prompt is understood is also checked directly on PromptTraits, without painting, and the PNG
 * output is read back with Qt's own reader. A slot ending in _data supplies rows, and Qt Test runs
 * the test of the same name once for each row.
 */
#include "paint/ArtPainter.h"
#include "paint/PngEncoder.h"
#include "paint/PromptTraits.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>
#include <cmath>

// The procedural painter: same request, same bytes; another seed, another picture; the prompt,
// steps, guidance and a starting image each visibly steer it.
class TestArtPainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameJobGivesSameBytes_data();
    void sameJobGivesSameBytes();
    void otherSeedGivesAVisiblyDifferentPicture();
    void paintsExactlyTheRequestedSize_data();
    void paintsExactlyTheRequestedSize();
    void colourWordsSteerThePalette();
    void guidanceRaisesContrastAndSaturation();
    void startingImageBecomesTheComposition();
    void pngCarriesTheParametersAsText();
    void styleWordsChooseTheLook_data();
    void styleWordsChooseTheLook();
};

namespace {

// Sets only what most callers vary; other fields, such as cfgScale and startImage, keep the
// defaults of PaintJob until a test changes them.
PaintJob job(const QString &prompt, qint64 seed, int width = 128, int height = 128)
{
    PaintJob s;
    s.prompt = prompt;
    s.seed = seed;
    s.width = width;
    s.height = height;
    return s;
}

// Mean absolute difference per channel, 0..255.
double difference(const QImage &a, const QImage &b)
{
    // RGB32 stores each pixel as one QRgb, which the casts of the scan lines below rely on; it
    // also leaves transparency out of the comparison.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            total += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                + std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return total / (3.0 * x.width() * x.height());
}

struct Stats
{
    double meanRed = 0, meanBlue = 0, meanLuma = 0, lumaDeviation = 0, saturation = 0;
};

// Measures `area`, which has to lie within the image; a null rectangle stands for the whole
// picture.
Stats stats(const QImage &image, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    Stats s;
    double sum = 0, sumSquares = 0;
    int n = 0;
    // bottom() and right() name the last row and column inside the rectangle, hence <=: a height
    // of 40 starting at 0 covers rows 0 to 39.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The Rec. 709 weights add up to 1, so luma stays within 0..255 like the channels,
            // while the HSV saturation summed below runs from 0 to 1.
            const double l = 0.2126 * c.red() + 0.7152 * c.green() + 0.0722 * c.blue();
            sum += l;
            sumSquares += l * l;
            s.meanRed += c.red();
            s.meanBlue += c.blue();
            s.saturation += c.hsvSaturationF();
            ++n;
        }
    }
    s.meanRed /= n;
    s.meanBlue /= n;
    s.saturation /= n;
    s.meanLuma = sum / n;
    // The mean of the squares less the square of the mean is the variance. Half black and half
    // white gives 32512.5 - 16256.25 = 16256.25, whose root is 127.5. In a flat area rounding can
    // push the difference slightly below zero, and without std::max the root would be NaN.
    s.lumaDeviation = std::sqrt(std::max(0.0, sumSquares / n - (sum / n) * (sum / n)));
    return s;
}

} // namespace

void TestArtPainter::sameJobGivesSameBytes_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    // The rows mix subjects, styles and wide, tall and square formats, so that repeatability is
    // not shown for one kind of picture alone.
    QTest::newRow("photographic landscape") << "misty mountains at dawn, photograph" << 192 << 128;
    QTest::newRow("oil strokes") << "a lighthouse at night, oil painting" << 128 << 192;
    QTest::newRow("stained glass cells") << "flower garden, stained glass" << 128 << 128;
    QTest::newRow("space with nebula") << "a ringed planet in a purple nebula" << 128 << 128;
    QTest::newRow("pixel art") << "tropical island at sunset, pixel art" << 128 << 128;
}

void TestArtPainter::sameJobGivesSameBytes()
{
    QFETCH(QString, prompt);
    QFETCH(int, width);
    QFETCH(int, height);
    const PaintJob s = job(prompt, 987654321, width, height);
    // Painting and encoding are both repeated, so a random or leftover value in either stage would
    // make the bytes differ.
    const QByteArray first = PngEncoder::encode(ArtPainter::paint(s), {{QStringLiteral("prompt"), prompt}});
    const QByteArray second = PngEncoder::encode(ArtPainter::paint(s), {{QStringLiteral("prompt"), prompt}});
    // Two empty results would compare equal and let the test pass without a picture.
    QVERIFY(!first.isEmpty());
    QCOMPARE(second, first);
}

void TestArtPainter::otherSeedGivesAVisiblyDifferentPicture()
{
    const QString prompt = QStringLiteral("a castle on a lake under the stars");
    const QImage a = ArtPainter::paint(job(prompt, 1));
    const QImage b = ArtPainter::paint(job(prompt, 2));
    // Not a few changed pixels: the pictures differ on average by a clear margin.
    QVERIFY2(difference(a, b) > 12.0, qPrintable(QString::number(difference(a, b))));
}

void TestArtPainter::paintsExactlyTheRequestedSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("prompt");

    // The strips have sides of 1:16 and 16:1, where a mix-up of width and height or a wrong
    // rounding shows most easily.
    QTest::newRow("smallest") << 64 << 64 << "city skyline, pixel art";
    QTest::newRow("tall strip") << 64 << 1024 << "forest, mosaic";
    QTest::newRow("wide strip") << 1024 << 64 << "desert dunes, low poly";
    QTest::newRow("portrait") << 512 << 768 << "waterfall, watercolor";
}

void TestArtPainter::paintsExactlyTheRequestedSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, prompt);
    const QImage image = ArtPainter::paint(job(prompt, 7, width, height));
    QCOMPARE(image.size(), QSize(width, height));
}

void TestArtPainter::colourWordsSteerThePalette()
{
    // The same scene with a red and with a blue sky: the sky's colour follows the word.
    const QRect sky(0, 0, 128, 40);
    // Seed and scene are the same, so the colour word is the only difference; only the top 40 of
    // the 128 rows are measured.
    const Stats red = stats(ArtPainter::paint(job(QStringLiteral("red sky over the sea at noon"), 5)), sky);
    const Stats blue = stats(ArtPainter::paint(job(QStringLiteral("blue sky over the sea at noon"), 5)), sky);
    // Comparing red minus blue cancels the brightness that both channels share. With means of
    // 150/100 and 90/160 the differences are 50 and -70, and 50 > -70 + 20 holds.
    QVERIFY2(red.meanRed - red.meanBlue > blue.meanRed - blue.meanBlue + 20,
        qPrintable(QStringLiteral("red %1/%2 blue %3/%4")
                       .arg(red.meanRed)
                       .arg(red.meanBlue)
                       .arg(blue.meanRed)
                       .arg(blue.meanBlue)));

    const PromptTraits traits
        = PromptTraits::fromPrompt(QStringLiteral("a turquoise lake below red cliffs at dusk"));
    // Each colour must go with the noun next to it: turquoise with the lake, red with the cliffs.
    // A failed QCOMPARE leaves the test, so the indexes below are reached only when there are two
    // entries.
    QCOMPARE(traits.colours.size(), 2);
    QCOMPARE(traits.colours[0].target, ColourTarget::Water);
    QCOMPARE(traits.colours[1].target, ColourTarget::Land);
    QCOMPARE(traits.time, std::optional<TimeOfDay>(TimeOfDay::Sunset));
}

void TestArtPainter::guidanceRaisesContrastAndSaturation()
{
    PaintJob low = job(QStringLiteral("autumn forest by a lake"), 11);
    low.cfgScale = 2;
    // Copied from the first job, so that cfgScale stays the only difference.
    PaintJob high = low;
    high.cfgScale = 18;
    const Stats a = stats(ArtPainter::paint(low));
    const Stats b = stats(ArtPainter::paint(high));
    // The margin is relative: a deviation of 30 at low guidance demands more than 36 at high
    // guidance.
    QVERIFY2(b.lumaDeviation > a.lumaDeviation * 1.2,
        qPrintable(QStringLiteral("%1 %2").arg(a.lumaDeviation).arg(b.lumaDeviation)));
    QVERIFY2(b.saturation > a.saturation * 1.2,
        qPrintable(QStringLiteral("%1 %2").arg(a.saturation).arg(b.saturation)));
}

void TestArtPainter::startingImageBecomesTheComposition()
{
    // Left half black, right half white: the painting keeps that split.
    QImage start(300, 200, QImage::Format_RGB32);
    // The image is 3:2 while the painting is square. Whether it is stretched or cropped evenly at
    // the sides, the edge between black and white lands in the middle, at column 64.
    start.fill(Qt::white);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 150; ++x)
            start.setPixel(x, y, qRgb(0, 0, 0));
    PaintJob s = job(QStringLiteral("a meadow at noon"), 3, 128, 128);
    s.startImage = start;
    const QImage painted = ArtPainter::paint(s);
    // Same prompt, seed and size without a starting image, so the difference measured next comes
    // from that image alone.
    const QImage plain = ArtPainter::paint(job(QStringLiteral("a meadow at noon"), 3));
    QVERIFY2(difference(painted, plain) > 20.0, "the starting image must change the picture");
    // Measures columns 0 to 55 and 72 to 127. The 16 columns in between are left out, because
    // painting may soften or shift the edge there.
    const double left = stats(painted, QRect(0, 0, 56, 128)).meanLuma;
    const double right = stats(painted, QRect(72, 0, 56, 128)).meanLuma;
    QVERIFY2(right - left > 80, qPrintable(QStringLiteral("left %1 right %2").arg(left).arg(right)));
}

void TestArtPainter::pngCarriesTheParametersAsText()
{
    const QImage image = ArtPainter::paint(job(QStringLiteral("neon city"), 99, 96, 64));
    // The dash and the last character of the prompt lie outside Latin-1, which is all that PNG's
    // plain text chunk can hold, so this value shows whether Unicode text survives.
    const QByteArray png = PngEncoder::encode(image,
        {{QStringLiteral("prompt"), QStringLiteral("neon city — 夜")},
            {QStringLiteral("seed"), QStringLiteral("99")}, {QStringLiteral("steps"), QStringLiteral("30")}});
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    QCOMPARE(reader.text(QStringLiteral("seed")), QStringLiteral("99"));
    QCOMPARE(reader.text(QStringLiteral("steps")), QStringLiteral("30"));
    QCOMPARE(reader.text(QStringLiteral("prompt")), QStringLiteral("neon city — 夜"));
    // PNG is lossless, so every pixel has to come back unchanged. Both sides are converted first,
    // since the reader may choose another pixel format than the painter.
    const QImage decoded = reader.read();
    QCOMPARE(decoded.size(), QSize(96, 64));
    QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));
}

void TestArtPainter::styleWordsChooseTheLook_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("treatment");

    // Two styles compete here, and the word painting, which alone means oil, stands again right
    // after watercolor. Neither may win over the later watercolour style.
    QTest::newRow("style text comes last and wins")
        << "an oil painting of a harbor, watercolor painting, soft washes" << int(Treatment::Watercolour);
    QTest::newRow("painting alone is oil") << "a painting of a harbor" << int(Treatment::Oil);
    // The value -1 stands for a prompt without a treatment; the words No Style must not be taken
    // for one.
    QTest::newRow("no style") << "a harbor at dawn No Style" << -1;
    QTest::newRow("pixel art") << "castle, pixel art, 16 bit" << int(Treatment::PixelArt);
    QTest::newRow("neon") << "street, neon punk, cyberpunk" << int(Treatment::Neon);
    QTest::newRow("noir") << "street, film noir, black and white" << int(Treatment::Noir);
}

void TestArtPainter::styleWordsChooseTheLook()
{
    QFETCH(QString, prompt);
    QFETCH(int, treatment);
    const PromptTraits traits = PromptTraits::fromPrompt(prompt);
    // Flattens the optional into an int, so that a single column can express both a treatment and
    // its absence.
    QCOMPARE(traits.treatment ? int(*traits.treatment) : -1, treatment);
}

// Creates no GUI application, so the test runs without a display; QImage does not need one.
QTEST_GUILESS_MAIN(TestArtPainter)
#include "tst_ArtPainter.moc"
