/*
 * Checks how a picture's generation recipe travels inside a PNG and back into the app's settings.
 * Most of the tests build a recipe from madeProject and one of its result images, place it in an
 * image or in finished PNG bytes, and then read it back through PictureRecipeFile and
 * RecipeRestorer. The local chunk walker gives a second opinion on the bytes that doesn't rely on
 * the code under test. Other cases write the recipe text as a foreign tool would and check which
 * values are restored and which are reported as left out. No state is shared between tests; those
 * that need files use their own temporary folder.
 */
#include "core/model/CommonRecipeFormat.h"
#include "core/model/PictureRecipeFile.h"
#include "core/model/PromptStabilityData.h"
#include "core/model/RecipeRestorer.h"
#include "platform/PngTextChunks.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using AIArtDataModel::AIStabileEngine;
using AIArtDataModel::AspectRatio;
using AIArtDataModel::SamplerEngine;

namespace {

// A PNG reader of our own, as simple as the "picture info" readers of other tools: it walks
// the chunks and returns the uncompressed text chunks as (type, key, text).
struct TextChunk
{
    QByteArray type;
    QString key;
    QString text;
};

// Returns an empty list when the PNG signature is missing. Otherwise it goes from chunk to chunk
// by the stored lengths, without checking checksums, until IEND or until too few bytes remain.
// Compressed text, whether zTXt or iTXt with its flag set, is passed over, so a text that this
// finds is readable without inflating anything.
QList<TextChunk> uncompressedTextChunks(const QByteArray &png)
{
    QList<TextChunk> chunks;
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return chunks;
    qsizetype at = 8;
    // 12 bytes is the smallest possible chunk: a 4-byte length, a 4-byte type and a 4-byte
    // checksum around no data.
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        const QByteArray data = png.mid(at + 8, length);
        // The stored length counts the data alone, so the other 12 bytes are added. A header chunk
        // with 13 bytes of data at offset 8 moves the position by 25, to 33.
        at += 12 + qsizetype(length);
        // The key ends at the first zero byte. Requiring a position above 0 below rejects both a
        // chunk without a separator (-1) and one with an empty key (0).
        const qsizetype nul = data.indexOf('\0');
        if (type == "tEXt" && nul > 0) {
            // tEXt is defined as Latin-1, while the text of an iTXt chunk is UTF-8; mixing them up
            // would garble every character beyond ASCII.
            chunks.append(
                {type, QString::fromLatin1(data.left(nul)), QString::fromLatin1(data.mid(nul + 1))});
        } else if (type == "iTXt" && nul > 0 && data.at(nul + 1) == 0) {
            // key \0 compression-flag method language \0 translated-key \0 text
            const qsizetype language = data.indexOf('\0', nul + 3);
            // With the key "parameters" the first zero byte is at 10, the flag at 11 and the
            // method at 12. Empty language and translated-key fields then end at 13 and 14, and
            // the text starts at 15.
            const qsizetype translated = data.indexOf('\0', language + 1);
            chunks.append(
                {type, QString::fromLatin1(data.left(nul)), QString::fromUtf8(data.mid(translated + 1))});
        }
        if (type == "IEND")
            break;
    }
    return chunks;
}

QImage picture()
{
    // The unequal sides make swapped dimensions show up in the size checks, and the single opaque
    // colour lets one pixel stand for the whole picture.
    QImage image(24, 36, QImage::Format_ARGB32);
    image.fill(QColor(40, 90, 160));
    return image;
}

// A picture as another tool writes it: the "parameters" text through the PNG library, which
// compresses long texts.
QString writtenByAnotherTool(const QString &folder, const QString &parameters)
{
    QImage image = picture();
    image.setText(QStringLiteral("parameters"), parameters);
    const QString path = folder + QStringLiteral("/other-tool.png");
    QImageWriter writer(path, "png");
    // An empty path means that the write failed.
    if (!writer.write(image))
        return QString();
    return path;
}

// The Cyrillic and the emoji in the prompt can't be held in Latin-1, which forces the UTF-8 kind
// of text chunk. The quotes, comma and colon are characters that also have a meaning in the
// settings line, so the prompt shows that they pass through there unchanged.
PromptStabilityData madeProject()
{
    PromptStabilityData project;
    project.propmt = QStringLiteral("a \"quiet\" harbour, at dawn: Москва 🌅");
    project.egine = QStringLiteral("stable-diffusion-768-v2-1");
    project.sampler = QStringLiteral("k_euler_ancestral");
    project.steps = 42;
    project.cfgScale = 9;
    project.width = 512;
    project.height = 768;
    // Two pictures with different seeds show whether a recipe takes the seed of the chosen
    // picture. The second seed is above 4294967295, so it would not survive a 32-bit integer
    // anywhere on the way.
    for (qint64 seed : {qint64(1111), qint64(987654321012)}) {
        ResultImage image;
        image.seed = seed;
        image.url = QStringLiteral("https://images.example/%1.png").arg(seed);
        project.resultImages.append(image);
    }
    return project;
}

} // namespace

class TestPictureRecipe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savedPictureCarriesTheCommonRecipe();
    void commonFormatLine();
    void ourRecipeComesBackWhole();
    void recipeOfAnotherToolIsRestored();
    void unknownValuesAreLeftOutAndNamed_data();
    void unknownValuesAreLeftOutAndNamed();
    void pictureWithoutRecipe();
    void aPngGainsTheRecipeWithoutBeingEncodedAgain();
    void bytesThatAreNoWholePngGainNothing_data();
    void bytesThatAreNoWholePngGainNothing();
};

void TestPictureRecipe::savedPictureCarriesTheCommonRecipe()
{
    const PromptStabilityData project = madeProject();
    QImage image = picture();
    // The recipe has to be attached before encoding, because encode can write only the texts that
    // the image already holds. Index 1 picks the picture with the large seed.
    PictureRecipeFile::attach(PictureRecipe::of(project, project.resultImages.at(1)), image);
    const QByteArray png = PngTextChunks::encode(image);

    // The prompt stands on its own line and the settings follow on the next. The stored
    // k_euler_ancestral appears under its common name, Euler a, while the model keeps its
    // identifier.
    const QString expected
        = QStringLiteral("a \"quiet\" harbour, at dawn: Москва 🌅\n"
                         "Steps: 42, Sampler: Euler a, CFG scale: 9, Seed: 987654321012, Size: 512x768, "
                         "Model: stable-diffusion-768-v2-1");
    QList<TextChunk> parameters;
    for (const TextChunk &chunk : uncompressedTextChunks(png)) {
        if (chunk.key == QLatin1String("parameters"))
            parameters.append(chunk);
    }
    // Exactly one such chunk may exist: with two, different readers could pick different recipes.
    QCOMPARE(parameters.size(), 1);
    // Not Latin-1: the UTF-8 chunk, uncompressed.
    QCOMPARE(parameters.first().type, QByteArray("iTXt"));
    QCOMPARE(parameters.first().text, expected);

    // The PNG library agrees: every chunk's checksum holds (it drops a bad text chunk) and the
    // pixels are intact.
    QBuffer buffer;
    buffer.setData(png);
    // The buffer isn't opened by hand; QImageReader opens a closed device for reading itself.
    QImageReader reader(&buffer, "png");
    const QImage read = reader.read();
    QCOMPARE(read.size(), QSize(24, 36));
    QCOMPARE(read.pixelColor(3, 3), QColor(40, 90, 160));
    QCOMPARE(read.text(QStringLiteral("parameters")), expected);
    QCOMPARE(read.text(QStringLiteral("Software")), QStringLiteral("Tolvane.Ai"));
}

// Pins the exact text that is written and then parses it again, so the writer and the reader can't
// drift apart. A change to the order, the labels or the quoting fails here first.
void TestPictureRecipe::commonFormatLine()
{
    PictureRecipe recipe;
    recipe.prompt = QStringLiteral("a fox");
    recipe.steps = QStringLiteral("30");
    recipe.sampler = QStringLiteral("Automatic");
    recipe.cfgScale = QStringLiteral("7");
    recipe.seed = QStringLiteral("1234");
    recipe.width = QStringLiteral("512");
    recipe.height = QStringLiteral("768");
    recipe.model = QStringLiteral("Stable Diffusion v1.5");
    // This value holds a comma, which separates settings, and quotes. It is therefore written
    // inside quotes with the inner ones escaped by a backslash; unquoted, it would break off after
    // "red".
    recipe.otherSettings.append({QStringLiteral("Note"), QStringLiteral("red, with \"quotes\"")});
    const QString written = CommonRecipeFormat::write(recipe);
    QCOMPARE(written,
        QStringLiteral("a fox\nSteps: 30, Sampler: Automatic, CFG scale: 7, Seed: 1234, Size: 512x768, "
                       "Model: Stable Diffusion v1.5, Note: \"red, with \\\"quotes\\\"\""));
    // Comparing whole recipes also shows that the quoted note loses its quotes and backslashes
    // again on reading.
    QCOMPARE(CommonRecipeFormat::read(written), recipe);
}

// Takes the full path through a file on disk: project, recipe, image, PNG, opened recipe and
// finally the settings. Nothing may be left out, since every value came from the app's own
// vocabulary.
void TestPictureRecipe::ourRecipeComesBackWhole()
{
    QTemporaryDir folder;
    const PromptStabilityData project = madeProject();
    QImage image = picture();
    PictureRecipeFile::attach(PictureRecipe::of(project, project.resultImages.at(1)), image);
    QFile file(folder.filePath(QStringLiteral("saved.png")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(PngTextChunks::encode(image));
    // Closing flushes the buffered bytes, so the open below sees the complete file.
    file.close();

    const PictureRecipeFile::Opened opened = PictureRecipeFile::open(file.fileName());
    QVERIFY2(opened.ok(), qPrintable(opened.error));
    // ok() alone doesn't promise a recipe, as a readable picture without one is also ok. This
    // check must come before the optional is dereferenced.
    QVERIFY(opened.recipe);
    StabilityAiData data;
    const RecipeRestorer::Outcome outcome = RecipeRestorer::apply(*opened.recipe, data);
    QCOMPARE(outcome.leftOut, QStringList());
    QVERIFY(outcome.restoredExpertSettings);
    QCOMPARE(outcome.prompt, project.propmt);
    QCOMPARE(data.inferenceEngineModel, AIStabileEngine(AIStabileEngine::diffusion_768_v2_1));
    QCOMPARE(data.samplingEngine, SamplerEngine(SamplerEngine::k_euler_ancestral));
    QCOMPARE(data.steps, 42);
    QCOMPARE(data.cfgScale, 9);
    QCOMPARE(data.seed, 987654321012);
    // 512 by 768 reduces to 2:3, so the named ratio comes back and not a custom one, together with
    // the exact sides.
    QVERIFY(data.aspectRatioSize == AspectRatio::ratio2_3());
    QCOMPARE(QSize(data.width, data.height), QSize(512, 768));
}

void TestPictureRecipe::recipeOfAnotherToolIsRestored()
{
    QTemporaryDir folder;
    // The prompt itself contains a line break, so a reader may not treat the first line as the
    // whole prompt; the settings begin only at the line with "Steps:".
    const QString path = writtenByAnotherTool(folder.path(),
        QStringLiteral("portrait of a lighthouse keeper,\noil on canvas\n"
                       "Steps: 25, Sampler: DPM++ 2M, CFG scale: 11, Seed: 4242, Size: 640x896, "
                       "Model: stable-diffusion-v1-5, Model hash: 6ce0161689, Version: v1.6.0"));
    QVERIFY(!path.isEmpty());

    const PictureRecipeFile::Opened opened = PictureRecipeFile::open(path);
    QVERIFY2(opened.ok(), qPrintable(opened.error));
    QVERIFY(opened.recipe);
    StabilityAiData data;
    const RecipeRestorer::Outcome outcome = RecipeRestorer::apply(*opened.recipe, data);
    // Hashes and versions say nothing about the picture: nothing to report.
    QCOMPARE(outcome.leftOut, QStringList());
    QCOMPARE(outcome.prompt, QStringLiteral("portrait of a lighthouse keeper,\noil on canvas"));
    QCOMPARE(data.samplingEngine, SamplerEngine(SamplerEngine::k_dpmpp_2m));
    QCOMPARE(data.steps, 25);
    QCOMPARE(data.cfgScale, 11);
    QCOMPARE(data.seed, 4242);
    // 640 by 896 reduces to 5:7 and is restored as a custom ratio that carries both sides.
    QVERIFY(data.aspectRatioSize == AspectRatio::custom(QSizeF(640, 896)));
    QCOMPARE(data.inferenceEngineModel, AIStabileEngine(AIStabileEngine::diffusion_v1_5));
}

// Each row has one value that can't be used in full, the report expected for it, and the settings
// that should result. The remaining values are usable and must still be applied, so one bad entry
// doesn't spoil the others. A setting that a row doesn't mention is expected at its default.
void TestPictureRecipe::unknownValuesAreLeftOutAndNamed_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("leftOut");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("cfgScale");
    QTest::addColumn<QString>("sampler");
    QTest::addColumn<QSize>("size");

    // The untouched defaults: 30 steps, CFG 7, Automatic, 512x512.
    QTest::newRow("sampler we do not have")
        << "Steps: 20, Sampler: DPM++ 2M Karras, CFG scale: 5, Seed: 1, Size: 512x512"
        << "the sampler \u201cDPM++ 2M Karras\u201d" << 20 << 5 << "Automatic" << QSize(512, 512);
    // An unknown model is only reported. The row names no size either, so 512x512 is the default
    // and not a restored value.
    QTest::newRow("model we do not have")
        << "Steps: 20, Sampler: Euler, CFG scale: 5, Model: sd_xl_base_1.0"
        << "the model \u201csd_xl_base_1.0\u201d" << 20 << 5 << "k_euler" << QSize(512, 512);
    // An unusable size is dropped as a whole and not moved to a nearby one. CFG scale isn't in the
    // text, so 7 here is the default.
    QTest::newRow("size no ratio makes")
        << "Steps: 20, Sampler: Euler, Size: 1000x600"
        << "the size \u201c1000x600\u201d" << 20 << 7 << "k_euler" << QSize(512, 512);
    // Too many steps are not clamped to the limit: 200 is rejected and the default of 30 stays,
    // while the CFG scale of 4 after it is still applied.
    QTest::newRow("steps past the slider")
        << "Steps: 200, Sampler: Heun, CFG scale: 4"
        << "steps \u201c200\u201d" << 30 << 4 << "k_heun" << QSize(512, 512);
    // The one value that is used in part: 7.5 becomes 7, and the report names what was lost.
    QTest::newRow("fraction of a guidance scale")
        << "Steps: 20, Sampler: LMS, CFG scale: 7.5"
        << "the fraction of CFG scale 7.5 (7 was used)" << 20 << 7 << "k_lms" << QSize(512, 512);
    QTest::newRow("setting we have no place for")
        << "Steps: 20, Sampler: DDIM, CFG scale: 6, Clip skip: 2, Size: 768x512"
        << "Clip skip \u201c2\u201d" << 20 << 6 << "ddim" << QSize(768, 512);
}

// A negative prompt goes before every row's settings, so each case has two entries in the report,
// and their order is checked as well: the negative prompt first, then the row's own value. It must
// also stay out of the restored prompt.
void TestPictureRecipe::unknownValuesAreLeftOutAndNamed()
{
    QFETCH(QString, settings);
    QFETCH(QString, leftOut);
    QFETCH(int, steps);
    QFETCH(int, cfgScale);
    QFETCH(QString, sampler);
    QFETCH(QSize, size);

    QTemporaryDir folder;
    const QString path = writtenByAnotherTool(
        folder.path(), QStringLiteral("a lighthouse\nNegative prompt: blurry\n") + settings);
    const PictureRecipeFile::Opened opened = PictureRecipeFile::open(path);
    QVERIFY(opened.recipe);
    StabilityAiData data;
    const RecipeRestorer::Outcome outcome = RecipeRestorer::apply(*opened.recipe, data);

    QCOMPARE(outcome.prompt, QStringLiteral("a lighthouse"));
    QCOMPARE(outcome.leftOut, (QStringList {QStringLiteral("the negative prompt"), leftOut}));
    QCOMPARE(data.steps, steps);
    QCOMPARE(data.cfgScale, cfgScale);
    QCOMPARE(data.samplingEngine.rawValue(), sampler);
    QCOMPARE(QSize(data.width, data.height), size);
    // The message shown to the user has to name both entries, not just the first.
    const QString message = RecipeRestorer::leftOutMessage(outcome.leftOut);
    QVERIFY2(message.contains(leftOut) && message.contains(QStringLiteral("negative prompt")),
        qPrintable(message));
}

// Separates two outcomes that callers must tell apart: a readable picture without a recipe is a
// success with an empty optional, while a missing file is an error.
void TestPictureRecipe::pictureWithoutRecipe()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plain.png"));
    QVERIFY(picture().save(path));
    const PictureRecipeFile::Opened opened = PictureRecipeFile::open(path);
    QVERIFY(opened.ok());
    QVERIFY(!opened.recipe);
    QCOMPARE(opened.image.size(), QSize(24, 36));

    const PictureRecipeFile::Opened missing
        = PictureRecipeFile::open(folder.filePath(QStringLiteral("gone.png")));
    QVERIFY(!missing.ok());
    // The message gives the file name without its folder.
    QCOMPARE(missing.error, QStringLiteral("The picture \"gone.png\" cannot be read: no such file."));
}


void TestPictureRecipe::aPngGainsTheRecipeWithoutBeingEncodedAgain()
{
    // Another tool's file: its own recipe and a comment.
    QImage image = picture();
    image.setText(QStringLiteral("parameters"), QStringLiteral("an older recipe\nSteps: 5"));
    image.setText(QStringLiteral("Comment"), QStringLiteral("kept"));
    const QByteArray original = PngTextChunks::encode(image);
    const PromptStabilityData project = madeProject();
    const PictureRecipe recipe = PictureRecipe::of(project, project.resultImages.at(1));

    // This works on encoded bytes, unlike attach, which changes an image before it is encoded.
    const QByteArray png = PictureRecipeFile::attached(recipe, original);
    QStringList keys;
    QString parameters;
    for (const TextChunk &chunk : uncompressedTextChunks(png)) {
        keys.append(chunk.key);
        if (chunk.key == QLatin1String("parameters"))
            parameters = chunk.text;
    }
    // Sorting makes the check independent of chunk order. The comparison is case-sensitive, so the
    // lower-case "parameters" comes last.
    keys.sort();
    // The exact list proves three things at once: the older recipe was replaced and not joined by
    // a second "parameters", the unrelated comment survived, and the app's own chunks were added.
    QCOMPARE(keys, QStringList({QStringLiteral("Comment"), QStringLiteral("Software"),
                       QStringLiteral("Tolvane.Ai recipe"), QStringLiteral("parameters")}));
    QVERIFY(parameters.contains(QStringLiteral("Seed: 987654321012")));

    // The picture's own chunks are the original bytes.
    const qsizetype data = original.indexOf("IDAT") - 4;
    // indexOf gives -1 when nothing is found, which makes the position -5. The 4 taken off
    // otherwise steps back over the length field in front of the chunk type.
    QVERIFY(data > 0);
    // The slice runs from the first IDAT's length field up to the letters IEND, so it covers the
    // compressed pixels with their checksums. Encoding the picture again could change these bytes
    // even where the pixels stay equal.
    QVERIFY(png.contains(original.mid(data, original.indexOf("IEND") - data)));

    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer, "png");
    const QImage read = reader.read();
    QCOMPARE(read.pixelColor(3, 3), QColor(40, 90, 160));
    // Comparing the whole recipe covers the fields that the text check above doesn't look at.
    QCOMPARE(PictureRecipeFile::recipeOf(read), std::optional<PictureRecipe>(recipe));
}

void TestPictureRecipe::bytesThatAreNoWholePngGainNothing_data()
{
    const QByteArray whole = PngTextChunks::encode(picture());
    QTest::addColumn<QByteArray>("bytes");
    // The end chunk takes 12 bytes, so cutting 20 also removes the last 8 bytes of the chunk
    // before it.
    QTest::newRow("cut short") << whole.left(whole.size() - 20);
    // This cut falls exactly on a chunk boundary: 4 bytes before the type is where the end chunk's
    // length starts. Each remaining chunk is complete, so only the missing IEND gives the damage
    // away.
    QTest::newRow("no end chunk") << whole.left(whole.indexOf("IEND") - 4);
    // The copy shares its data with whole until data() is called for writing, which detaches it;
    // whole stays intact. Offset 8 is the first length field, right after the signature.
    QByteArray lying = whole;
    qToBigEndian(quint32(0x7fffffff), lying.data() + 8); // the header chunk claims 2 GB
    QTest::newRow("a length past the end") << lying;
    QTest::newRow("a JPEG") << QByteArray("\xff\xd8\xff\xe0 not a png", 16);
}

void TestPictureRecipe::bytesThatAreNoWholePngGainNothing()
{
    QFETCH(QByteArray, bytes);
    const PromptStabilityData project = madeProject();
    // Refusal is an empty result. Handing the input back unchanged would fail here.
    QVERIFY(PictureRecipeFile::attached(PictureRecipe::of(project, project.resultImages.at(1)), bytes).isEmpty());
}

QTEST_GUILESS_MAIN(TestPictureRecipe)
#include "tst_PictureRecipe.moc"
