#pragma once

#include "core/api/MultipartForm.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QTemporaryFile>
#include <QVariantMap>
#include <memory>
#include <optional>

// The multipart form of the direct generation request and its temporary file.
class GenerationUploadForm
{
public:
    // One text part per parameter (its value as UTF-8 text, integers in decimal), then, when an
    // image is given, its full-quality JPEG as "imagePrompt" named after `now`. Nothing when the
    // image cannot be encoded.
    static std::optional<MultipartForm> make(
        const QVariantMap &parameters, const std::optional<QImage> &image, const QDateTime &now);

    // The moment in UTC as yyyy-MM-dd-HH-mm-ss.jpg, the same on every device whatever its time
    // zone, locale or calendar.
    static QString imageFileName(const QDateTime &moment);

    // The whole form written to a new temporary file (removed when the object goes), positioned
    // at its start for sending; nothing, with the reason, when it cannot be written.
    static std::unique_ptr<QTemporaryFile> writeTemporaryFile(const MultipartForm &form, QString *error);
};
