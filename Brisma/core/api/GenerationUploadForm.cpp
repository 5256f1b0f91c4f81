/*
 * Builds the multipart form of a generation request and writes it to a temporary file, from which
 * it is sent. An empty return value reports failure in both steps.
 */
#include "core/api/GenerationUploadForm.h"

#include "core/api/UploadImage.h"
#include "platform/Diagnostics.h"

#include <QDir>
#include <QLocale>

std::optional<MultipartForm> GenerationUploadForm::make(
    const QVariantMap &parameters, const std::optional<QImage> &image, const QDateTime &now)
{
    MultipartForm form;
    for (auto parameter = parameters.constBegin(); parameter != parameters.constEnd(); ++parameter)
        form.addTextPart(parameter.key(), parameter.value().toString());
    if (image) {
        // An image that cannot be encoded fails the whole form, so the request is not sent without
        // its picture.
        const QByteArray jpeg = UploadImage::jpegData(*image);
        if (jpeg.isEmpty())
            return std::nullopt;
        form.addFilePart(QStringLiteral("imagePrompt"), imageFileName(now), "image/jpeg", jpeg);
    }
    return form;
}

QString GenerationUploadForm::imageFileName(const QDateTime &moment)
{
    // UTC and the C locale keep the name independent of the user's time zone and language.
    const QString stamp = QLocale::c().toString(moment.toUTC(), QStringLiteral("yyyy-MM-dd-HH-mm-ss"));
    qCDebug(lcDiagnostics).noquote() << stamp;
    return stamp + QStringLiteral(".jpg");
}

std::unique_ptr<QTemporaryFile> GenerationUploadForm::writeTemporaryFile(
    const MultipartForm &form, QString *error)
{
    auto file
        = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("brisma-upload-XXXXXX")));
    // Flushing brings write errors out here, and the rewind lets the sender read from the first
    // byte. On failure the unique_ptr deletes the file.
    if (!file->open() || !form.writeTo(*file) || !file->flush() || !file->seek(0)) {
        if (error)
            *error = file->errorString();
        return nullptr;
    }
    return file;
}
