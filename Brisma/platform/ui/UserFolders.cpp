/*
 * Finds the Pictures folder, with the home folder as the last resort.
 */
#include "platform/ui/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString UserFolders::pictures()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QDir::home().filePath(QStringLiteral("Pictures")) : pictures;
}

QString UserFolders::picturesOrHome(bool make)
{
    const QString folder = pictures();
    if (make)
        QDir().mkpath(folder);
    // Checked after mkpath, whose result is not read: this also catches a failed creation.
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}
