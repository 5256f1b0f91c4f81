#pragma once

#include "platform/ShareRequest.h"

#include <QString>
#include <optional>

// Writes shared items to files, whole or not at all. Failures come back as a message for the user.
class ShareItemWriter
{
public:
    // The picture in the format the file's suffix names (PNG when it names none).
    static std::optional<QString> writeImage(const QImage &image, const QString &path);
    static std::optional<QString> writeText(const QString &text, const QString &path);
    // The picture when there is one, the text otherwise; with both, the text goes beside the
    // picture in a file of the same name ending in ".txt".
    static std::optional<QString> write(const ShareRequest &request, const QString &path);

    static QString suggestedFileName(const ShareRequest &request);
    // Where items handed to other applications are written; made when missing.
    static QString handOffFolder();
};
