#pragma once

#include <QString>
#include <QStringList>

class MediaPlugin;

// Finds and loads the media plug-in on first use and keeps it for the rest of the process. It is
// looked for in the folder BRISMA_PLUGIN_DIR names (tests, development), then where an install
// puts it beside the program, then in the program's own folder (the build tree).
class MediaPluginLoader
{
public:
    static inline const QString fileName = QStringLiteral("libbrisma_media.so");

    // Null when the plug-in cannot be found or loaded; errorString() says why.
    static MediaPlugin *plugin();
    static QString errorString();

    // Where an install puts the plug-in, for a program in applicationDir.
    static QString installedDirectory(const QString &applicationDir);
    // The folders looked in, in order, for a program in applicationDir.
    static QStringList searchDirectories(const QString &applicationDir);
    // Loads the plug-in from the first of directories that holds it; false and a reason if none.
    static MediaPlugin *load(const QStringList &directories, QString *error);
};
