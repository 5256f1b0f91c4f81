#include "shell/widgets/NamedImage.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>

namespace {

// Asset names are looked up often (every tile of every reload); the resource tree is fixed for
// the life of the process, so it is indexed once.
const QHash<QString, QString> &assetPaths()
{
    static const QHash<QString, QString> paths = [] {
        QHash<QString, QString> index;
        QDirIterator it(QStringLiteral(":/images"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            const QString name = file.completeBaseName();
            if (!index.contains(name))
                index.insert(name, file.filePath());
        }
        return index;
    }();
    return paths;
}

} // namespace

QImage NamedImage::named(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QString path = assetPaths().value(name);
    if (path.isEmpty())
        return {};
    // Recycled cells ask for the same few assets again and again (the tiles' placeholder on every
    // scroll step): each is decoded once and shared. The assets are a fixed, small set.
    static QHash<QString, QImage> decoded;
    static QMutex guard;
    const QMutexLocker lock(&guard);
    if (const auto found = decoded.constFind(name); found != decoded.constEnd())
        return *found;
    // Every asset is named after its format: reading by the suffix alone spares loading each
    // image-format plug-in to ask whether it knows the file (a good part of the start-up).
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    decoded.insert(name, image);
    return image;
}
