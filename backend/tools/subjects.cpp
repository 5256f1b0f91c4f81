// brisma-backend-subjects: builds the painter's catalogue of drawable subjects at build time from
// the Unicode emoji annotations (English names and keywords) and a colour emoji font. Each subject
// keeps its name, its keywords and its picture as a small PNG, cropped to what it covers, so the
// painter can stand it on the ground by its lowest pixel.
//
// Usage: brisma-backend-subjects <annotations.xml> <derived-annotations.xml> <font.ttf> <output>
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <cstdio>
#include <map>

namespace {

struct Annotation
{
    QString name;
    QStringList keywords;
};

// Emoji sequence -> name and keywords, in code point order so that the output never depends on
// the order of a hash.
using Annotations = std::map<QString, Annotation>;

bool readAnnotations(const QString &path, Annotations &into)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("annotation"))
            continue;
        const QString cp = xml.attributes().value(QLatin1String("cp")).toString();
        const bool tts = xml.attributes().value(QLatin1String("type")) == QLatin1String("tts");
        const QString text = xml.readElementText().trimmed();
        Annotation &a = into[cp];
        if (tts) {
            a.name = text;
        } else {
            for (const QString &k : text.split(u'|', Qt::SkipEmptyParts))
                a.keywords.append(k.trimmed());
        }
    }
    if (xml.hasError()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(xml.errorString()));
        return false;
    }
    return true;
}

bool inAny(char32_t c, std::initializer_list<std::pair<char32_t, char32_t>> ranges)
{
    for (const auto &[low, high] : ranges) {
        if (c >= low && c <= high)
            return true;
    }
    return false;
}

// Things a picture can show: animals, plants, food, people, buildings, vehicles and objects. Left
// out: faces and hands, symbols, signs, flags, clocks, skin-tone variants, and the sky and land
// themselves (sun, clouds, mountains, beaches), which the painter paints as the scene.
bool drawable(const QString &sequence, const Annotation &a)
{
    const QList<uint> cps = sequence.toUcs4();
    if (cps.isEmpty() || a.name.isEmpty())
        return false;
    for (uint c : cps) {
        if (c >= 0x1F3FB && c <= 0x1F3FF)
            return false; // skin tones: the plain figure stands for them all
    }
    const char32_t c = cps.first();
    const bool included = c == 0x1F916
        || inAny(c,
            {{0x1F32D, 0x1F393}, {0x1F3A0, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F400, 0x1F43C},
                {0x1F452, 0x1F4A0}, {0x1F4A3, 0x1F4A3}, {0x1F4B0, 0x1F4FF}, {0x1F525, 0x1F52E},
                {0x1F56F, 0x1F570}, {0x1F573, 0x1F57A}, {0x1F587, 0x1F5A5}, {0x1F5BC, 0x1F5BC},
                {0x1F5C2, 0x1F5DE}, {0x1F5E1, 0x1F5E1}, {0x1F5FC, 0x1F5FF}, {0x1F680, 0x1F6FF},
                {0x1F93A, 0x1F93F}, {0x1F941, 0x1F96F}, {0x1F980, 0x1F9FF}, {0x1FA70, 0x1FADF},
                {0x2602, 0x2603}, {0x2614, 0x2615}, {0x2618, 0x2618}, {0x2692, 0x2697}, {0x2699, 0x269C},
                {0x26B0, 0x26B1}, {0x26BD, 0x26BE}, {0x26C4, 0x26C4}, {0x26CF, 0x26CF}, {0x26D1, 0x26D1},
                {0x26E9, 0x26EA}, {0x26F2, 0x26FA}, {0x26FD, 0x26FD}, {0x2702, 0x2702}, {0x2708, 0x2709},
                {0x270F, 0x2712}, {0x231A, 0x231B}, {0x2328, 0x2328}, {0x23F0, 0x23F3}});
    if (!included)
        return false;
    // Faces, gestures and body parts within those blocks.
    if (c != 0x1F916 // a robot is drawn as its head
        && inAny(c,
            {{0x1F910, 0x1F92F}, {0x1F970, 0x1F97F}, {0x1F9B4, 0x1F9BB}, {0x1F9D0, 0x1F9D0},
                {0x1F4B1, 0x1F4B2}, {0x1F4F3, 0x1F4F6}, {0x1F6AB, 0x1F6B1}, {0x1F6B3, 0x1F6B3},
                {0x1F6B7, 0x1F6BE}, {0x1F6C2, 0x1F6C5}}))
        return false;
    const QString name = a.name.toLower();
    if (name.startsWith(QLatin1String("no ")))
        return false; // prohibition signs
    for (const char *word : {"face", "hand", "finger", "button", "sign", "symbol", "heart", "mark", "flag",
             "skin tone", "o’clock", "thirty", "card", "ticket", "label", "receipt", "chart"}) {
        if (name.contains(QLatin1String(word)))
            return false;
    }
    return true;
}

// The glyph drawn at the font's own bitmap size, cropped to its visible pixels. Null when the font
// has no single picture for the sequence (it would fall back to another font or several glyphs).
QImage render(const QString &sequence, const QFont &font)
{
    if (!QFontMetrics(font).inFontUcs4(sequence.toUcs4().first()))
        return {};
    QImage canvas(256, 192, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setFont(font);
        p.drawText(canvas.rect(), Qt::AlignCenter, sequence);
    }
    QRect box;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            if (qAlpha(line[x]) >= 24)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    // One emoji is at most as wide as the font's bitmaps; a sequence the font does not join comes out
    // as a row of them.
    if (box.isEmpty() || box.width() > 150)
        return {};
    return canvas.copy(box);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: %s annotations.xml derived.xml font.ttf output\n", argv[0]);
        return 2;
    }
    Annotations annotations;
    if (!readAnnotations(args[1], annotations) || !readAnnotations(args[2], annotations))
        return 1;
    const int id = QFontDatabase::addApplicationFont(args[3]);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        std::fprintf(stderr, "cannot load the font %s\n", qPrintable(args[3]));
        return 1;
    }
    QFont font(families.first());
    font.setPixelSize(109); // the size of the font's own bitmaps: drawn without resampling

    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    quint32 count = 0;
    QByteArray entries;
    QDataStream entryStream(&entries, QIODevice::WriteOnly);
    entryStream.setVersion(QDataStream::Qt_6_0);
    for (const auto &[sequence, annotation] : annotations) {
        if (!drawable(sequence, annotation))
            continue;
        QString text = sequence;
        text.remove(QChar(0xFE0F));
        if (text.size() == 1)
            text += QChar(0xFE0F); // ask for the picture, not the text form
        const QImage glyph = render(text, font);
        if (glyph.isNull())
            continue;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        glyph.save(&buffer, "PNG", 0);
        entryStream << annotation.name << annotation.keywords << png;
        ++count;
    }
    stream << quint32(0x53554254) << quint32(1) << count;
    out.append(entries);

    QSaveFile file(args[4]);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[4]));
        return 1;
    }
    std::printf("%u subjects, %lld bytes\n", count, qint64(out.size()));
    return 0;
}
