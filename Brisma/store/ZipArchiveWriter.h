#pragma once

#include "store/StoreResult.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// Writes files of a folder into a new ZIP archive, one file at a time from disk (libzip reads
// each while it writes), so that an archive of a thousand pictures never has them in memory.
// The archive is written under a temporary name beside the target and renamed over it only
// when whole: a failure or a cancel leaves no file under the target's name.
class ZipArchiveWriter
{
public:
    // Files whose name ends in one of these are stored as they are (they are compressed
    // already); the others are deflated.
    static bool isStoredAsIs(const QString &name);

    // Writes `names` (files of `folder`, kept flat) into `zipPath`, which must not exist yet.
    // `progress` gets the part done, from 0 to 1; `cancelled` is read while writing, from the
    // thread that writes.
    static StoreResult write(const QString &zipPath, const QString &folder, const QStringList &names,
        const std::function<void(double)> &progress, const std::atomic<bool> &cancelled);
};
