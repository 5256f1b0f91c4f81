/*
 * Walks a list of folders for the plug-in file and keeps the outcome in one function-local static.
 * Both plugin() and errorString() read that static, so whichever is called first does the loading
 * and the order of the calls does not matter.
 */
#include "platform/ui/MediaPluginLoader.h"

#include "platform/ui/MediaPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace {

struct LoadedPlugin
{
    MediaPlugin *plugin = nullptr;
    QString error;
};

const LoadedPlugin &loadedPlugin()
{
    // Runs once per process, and a failure is kept like a success: a plug-in put in place later is
    // not found until a restart.
    static const LoadedPlugin loaded = [] {
        LoadedPlugin result;
        result.plugin = MediaPluginLoader::load(
            MediaPluginLoader::searchDirectories(QCoreApplication::applicationDirPath()), &result.error);
        return result;
    }();
    return loaded;
}

} // namespace

MediaPlugin *MediaPluginLoader::plugin()
{
    return loadedPlugin().plugin;
}

QString MediaPluginLoader::errorString()
{
    return loadedPlugin().error;
}

QString MediaPluginLoader::installedDirectory(const QString &applicationDir)
{
    return QDir::cleanPath(QDir(applicationDir).filePath(QStringLiteral(BRISMA_PLUGIN_RELATIVE_DIR)));
}

QStringList MediaPluginLoader::searchDirectories(const QString &applicationDir)
{
    QStringList directories;
    // An unset variable and an empty one are treated alike, and no folder is added.
    if (const QString configured = qEnvironmentVariable("BRISMA_PLUGIN_DIR"); !configured.isEmpty())
        directories.append(configured);
    directories.append(installedDirectory(applicationDir));
    directories.append(QDir(applicationDir).absolutePath());
    return directories;
}

MediaPlugin *MediaPluginLoader::load(const QStringList &directories, QString *error)
{
    for (const QString &directory : directories) {
        const QString path = QDir(directory).filePath(fileName);
        if (!QFileInfo(path).isFile())
            continue;
        // Never unloaded: the views it made live until the process ends.
        QPluginLoader loader(path);
        // The first folder that has the file decides. If that file fails to load or does not
        // implement the interface, the later folders are not tried.
        if (auto *plugin = qobject_cast<MediaPlugin *>(loader.instance())) {
            error->clear();
            return plugin;
        }
        *error = QStringLiteral("The media component at %1 cannot be loaded: %2")
                     .arg(path, loader.errorString());
        return nullptr;
    }
    *error = QStringLiteral("The media component (%1) is missing from this installation.").arg(fileName);
    return nullptr;
}
