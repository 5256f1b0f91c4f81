#include "platform/ui/ShareItemWriter.h"

#include "platform/PngTextChunks.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>

std::optional<QString> ShareItemWriter::writeImage(const QImage &image, const QString &path)
{
    if (image.isNull())
        return QStringLiteral("There is no picture to save.");
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format == "jpeg")
        format = "jpg";
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        format = "png";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("\"%1\" could not be written: %2")
            .arg(QFileInfo(path).fileName(), file.errorString());
    if (format == "png") {
        // Our own encoding keeps the picture's texts (its recipe) readable by every tool.
        const QByteArray png = PngTextChunks::encode(image);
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
    const bool hasImage = request.image && !request.image->isNull();
    const bool hasText = request.text && !request.text->isEmpty();
    if (hasImage) {
        if (auto error = writeImage(*request.image, path))
            return error;
        if (hasText) {
            const QFileInfo info(path);
            return writeText(
                *request.text, info.dir().filePath(info.completeBaseName() + QStringLiteral(".txt")));
        }
        return std::nullopt;
    }
    if (hasText)
        return writeText(*request.text, path);
    return QStringLiteral("There is nothing to save.");
}

QString ShareItemWriter::suggestedFileName(const ShareRequest &request)
{
    const bool hasImage = request.image && !request.image->isNull();
    return hasImage ? QStringLiteral("Tolvane.Ai.png") : QStringLiteral("Tolvane.Ai.txt");
}

QString ShareItemWriter::handOffFolder()
{
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                               .filePath(QStringLiteral("Tolvane.Ai Shared"));
    QDir().mkpath(folder);
    return folder;
}
