/*
 * Hands out a file on disk for a media file held in the application's resources. A copy of the
 * right size already in the cache folder is returned as it is; otherwise the folder is made and
 * the resource written there. Whatever fails on the way gives nothing.
 */
#include "screens/library/BundledMediaFile.h"

#include "platform/DeploymentConfig.h"
#include "platform/Diagnostics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

QString BundledMediaFile::cacheFolder()
{
    const QString dataDir = DeploymentConfig::current().dataDir;
    if (!dataDir.isEmpty())
        return QDir(dataDir).filePath(QStringLiteral("Caches/Media"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("Media"));
}

std::optional<QString> BundledMediaFile::localPath(const QString &resourcePath)
{
    QFile resource(resourcePath);
    if (!resource.exists() || !resource.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString folder = cacheFolder();
    // Only the last part of the resource path is kept: ":/video/a.mp4" becomes "a.mp4" directly in
    // the cache folder.
    const QString target = QDir(folder).filePath(QFileInfo(resourcePath).fileName());
    const QFileInfo existing(target);
    if (existing.isFile() && existing.size() == resource.size())
        return target;
    if (!QDir().mkpath(folder))
        return std::nullopt;
    // Written whole and renamed, so a player never finds half a file.
    QSaveFile copy(target);
    // The tests run in this order so that a short write never reaches commit(), and a file already
    // at the target then stays as it was.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(resource.readAll()) != resource.size()
        || !copy.commit()) {
        qCDebug(lcDiagnostics) << "cannot copy" << resourcePath << "to" << target;
        return std::nullopt;
    }
    return target;
}
