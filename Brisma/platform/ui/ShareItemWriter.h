#pragma once

#include "platform/ShareRequest.h"

#include <QDateTime>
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

    // A file name from what the items show and the time: the prompt a picture carries in its
    // "parameters" text (else the shared text), reduced to characters every file system takes,
    // then the date ("a red fox 2026-01-05 09.07.png"); "Tolvane.Ai" and the date without one.
    static QString suggestedFileName(const ShareRequest &request, const QDateTime &when);
    // Where items handed to other applications are written; made when missing.
    static QString handOffFolder();
};
