/*
 * Keeps PNG bytes as files in one folder, each named after its picture. add makes up a random name
 * and returns it, while put takes the caller's name and replaces a picture already there. open
 * creates the folder that both need.
 */
#include "server/PictureStore.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

PictureStore::PictureStore(const QString &directory)
    : m_directory(directory)
{
}

bool PictureStore::open(QString *error)
{
    if (QDir().mkpath(m_directory))
        return true;
    if (error)
        *error = QStringLiteral("Cannot create the picture folder %1.").arg(m_directory);
    return false;
}

bool PictureStore::isValidName(const QString &name)
{
    // Slashes and dots do not match, so a name cannot lead out of the folder.
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9][a-z0-9-]{0,79}$"));
    return pattern.match(name).hasMatch();
}

QString PictureStore::pathFor(const QString &name) const
{
    return m_directory + u'/' + name + QStringLiteral(".png");
}

std::optional<QString> PictureStore::add(const QByteArray &png, QString *error)
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString name;
    // Padding to 8 hex digits (255 gives 000000ff) makes every name 32 characters long, a form
    // isValidName accepts.
    for (quint32 word : words)
        name += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    QSaveFile file(pathFor(name));
    // QSaveFile writes a temporary file and commit renames it, so a failed write leaves no partial
    // picture under the name.
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("The picture could not be stored on the server (%1).")
                         .arg(file.errorString());
        return std::nullopt;
    }
    return name;
}

bool PictureStore::put(const QString &name, const QByteArray &png)
{
    if (!isValidName(name))
        return false;
    QSaveFile file(pathFor(name));
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.commit();
}

std::optional<QByteArray> PictureStore::read(const QString &name) const
{
    if (!isValidName(name))
        return std::nullopt;
    QFile file(pathFor(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool PictureStore::contains(const QString &name) const
{
    return isValidName(name) && QFile::exists(pathFor(name));
}
