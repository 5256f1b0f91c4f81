/*
 * Saves a picture, a text or both to disk and builds the names and the folder for such files. The
 * writers go through QSaveFile, which replaces the target only on commit, so a failed write leaves
 * an existing file as it was. They return an empty optional on success and a message otherwise.
 * write chooses between them by what the request really holds.
 */
#include "platform/ui/ShareItemWriter.h"

#include "platform/PngTextChunks.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

namespace {

// Long enough to tell prompts apart, short enough for every file system's name limit.
constexpr int stemCharacters = 60;
// Counted in UTF-8, where 60 characters of four bytes would take 240. With the date and suffix
// added, 180 stays below the common limit of 255 bytes for a name.
constexpr int stemBytes = 180;

// The text a picture's recipe starts with (its prompt), as the common "parameters" text of
// diffusion tools has it.
const char *const parametersKey = "parameters";

// The first line of the text without what file systems refuse or hide: separators, reserved
// characters, control characters, leading dots; cut at a character boundary, at a word when
// one is near.
QString fileNameStem(const QString &text)
{
    const QString line = text.section(QLatin1Char('\n'), 0, 0);
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    QString cleaned;
    cleaned.reserve(line.size());
    // Replaced by a space rather than dropped, so "a/b" becomes "a b" and not "ab"; simplified
    // then merges runs of spaces.
    for (const QChar c : line)
        cleaned.append(reserved.contains(c) || c.category() == QChar::Other_Control ? QChar(u' ') : c);
    cleaned = cleaned.simplified();
    while (cleaned.startsWith(QLatin1Char('.')))
        cleaned.remove(0, 1);

    // Grapheme boundaries keep an accented letter or a joined emoji from being cut in half.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, cleaned);
    qsizetype end = 0;
    int characters = 0;
    qsizetype next = finder.toNextBoundary();
    // end trails one boundary behind next and advances only while both limits hold, so it marks
    // the last cut that fits.
    while (next != -1 && characters < stemCharacters && cleaned.left(next).toUtf8().size() <= stemBytes) {
        end = next;
        ++characters;
        next = finder.toNextBoundary();
    }
    // Only a shortened text is moved back to a space, and only in its second half. With end at 60,
    // a space at 52 is used, but one at 20 is not, and the long word is cut instead.
    if (end < cleaned.size()) {
        const qsizetype space = cleaned.lastIndexOf(QLatin1Char(' '), end);
        if (space > end / 2)
            end = space;
    }
    QString stem = cleaned.left(end);
    // Cutting can leave a dot or space at the end, which Windows drops from file names.
    while (stem.endsWith(QLatin1Char('.')) || stem.endsWith(QLatin1Char(' ')))
        stem.chop(1);
    return stem;
}

} // namespace

std::optional<QString> ShareItemWriter::writeImage(const QImage &image, const QString &path)
{
    if (image.isNull())
        return QStringLiteral("There is no picture to save.");
    // Lower case and one spelling for JPEG let the later comparisons test a single name.
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format == "jpeg")
        format = "jpg";
    // An unknown suffix gets PNG data, but the path keeps the name it was given.
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        format = "png";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("\"%1\" could not be written: %2")
            .arg(QFileInfo(path).fileName(), file.errorString());
    if (format == "png") {
        // Our own encoding keeps the picture's texts (its recipe) readable by every tool.
        const QByteArray png = PngTextChunks::encode(image);
        // Checked left to right: an empty encoding never reaches the file, and a short write never
        // reaches commit.
        if (png.isEmpty() || file.write(png) != png.size() || !file.commit()) {
            file.cancelWriting();
            return QStringLiteral("\"%1\" could not be written: %2")
                .arg(QFileInfo(path).fileName(),
                    png.isEmpty() ? QStringLiteral("the picture could not be encoded") : file.errorString());
        }
        return std::nullopt;
    }
    QImageWriter writer(&file, format);
    if (format == "jpg")
        writer.setQuality(95);
    // JPEG has no alpha channel, so the picture is made opaque before encoding.
    const QImage output = format == "jpg" ? image.convertToFormat(QImage::Format_RGB32) : image;
    if (!writer.write(output)) {
        file.cancelWriting();
        return QStringLiteral("\"%1\" could not be written: %2")
            .arg(QFileInfo(path).fileName(), writer.errorString());
    }
    if (!file.commit())
        return QStringLiteral("\"%1\" could not be written: %2")
            .arg(QFileInfo(path).fileName(), file.errorString());
    return std::nullopt;
}

std::optional<QString> ShareItemWriter::writeText(const QString &text, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return QStringLiteral("\"%1\" could not be written: %2")
            .arg(QFileInfo(path).fileName(), file.errorString());
    return std::nullopt;
}

std::optional<QString> ShareItemWriter::write(const ShareRequest &request, const QString &path)
{
    // An optional that holds a null picture or an empty text counts as absent.
    const bool hasImage = request.image && !request.image->isNull();
    const bool hasText = request.text && !request.text->isEmpty();
    if (hasImage) {
        if (auto error = writeImage(*request.image, path))
            return error;
        if (hasText) {
            const QFileInfo info(path);
            // The picture is already committed here, so a failure with the text leaves it in place
            // and is still returned. completeBaseName drops only the last suffix: "fox 09.07.png"
            // leads to "fox 09.07.txt", where baseName would give "fox 09.txt".
            return writeText(
                *request.text, info.dir().filePath(info.completeBaseName() + QStringLiteral(".txt")));
        }
        return std::nullopt;
    }
    if (hasText)
        return writeText(*request.text, path);
    return QStringLiteral("There is nothing to save.");
}

QString ShareItemWriter::suggestedFileName(const ShareRequest &request, const QDateTime &when)
{
    const bool hasImage = request.image && !request.image->isNull();
    QString stem = fileNameStem(hasImage ? request.image->text(QLatin1String(parametersKey))
                                         : request.text.value_or(QString()));
    if (stem.isEmpty())
        stem = QStringLiteral("Tolvane.Ai");
    // Dots rather than colons in the time: colons are refused on some file systems.
    return QStringLiteral("%1 %2.%3")
        .arg(stem, when.toString(QStringLiteral("yyyy-MM-dd HH.mm")),
            hasImage ? QStringLiteral("png") : QStringLiteral("txt"));
}

QString ShareItemWriter::handOffFolder()
{
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                               .filePath(QStringLiteral("Tolvane.Ai Shared"));
    // mkpath also succeeds when the folder exists, so repeated calls do no harm.
    QDir().mkpath(folder);
    return folder;
}
