#pragma once

#include <QString>
#include <optional>

// A media file of the application's resources as a file on disk, for players that only read
// real files. The copy lives in the cache folder and is made again only when it differs in size.
class BundledMediaFile
{
public:
    // The local copy of the resource (":/video/...") or nothing when the resource is missing or
    // cannot be copied.
    static std::optional<QString> localPath(const QString &resourcePath);
    // Where the copies are kept: the configured data folder's cache, else the platform's.
    static QString cacheFolder();
};
