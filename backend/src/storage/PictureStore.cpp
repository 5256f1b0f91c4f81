/*
 * Keeps each picture as one file, its name plus ".png", in a single folder. Names that come from a
 * caller pass isValidName before a path is built from them; add makes its own. Writes go through
 * QSaveFile, so a reader sees a whole picture or none, and reads accept regular files only. The
 * folder must exist before a write, which open sees to.
 */
#include "storage/PictureStore.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A picture is read only from a regular file of the folder itself: a symbolic link there could
// point anywhere on the machine, and a pipe or device could hang or flood the reader.
int openRegularFile(const QString &path)
{
    // O_NOFOLLOW fails on a link, and O_NONBLOCK keeps the open from waiting on a pipe with no
    // writer.
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info
    {
    };
    // The type is checked on the open descriptor, so the file checked is the very one read later.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool isRegularFile(const QString &path)
{
    struct stat info
    {
    };
    // lstat looks at a link itself, so contains refuses the links that read refuses.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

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
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9][a-z0-9-]{0,79}$"));
    return pattern.match(name).hasMatch();
}

QString PictureStore::pathFor(const QString &name) const
{
    return m_directory + u'/' + name + QStringLiteral(".png");
}

std::optional<QString> PictureStore::add(const QByteArray &png, QString *error)
{
    // Four 32-bit words, each padded to eight hex digits, give a 32-character name that
    // isValidName accepts: 0x2a becomes "0000002a".
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString name;
    for (quint32 word : words)
        name += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    QSaveFile file(pathFor(name));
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
    // QSaveFile writes through a symbolic link to its target: a link put here must go first.
    const QByteArray path = QFile::encodeName(pathFor(name));
    struct stat info
    {
    };
    // A missing file makes lstat fail, which is the normal case for a new name and goes on to the
    // write.
    if (::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode) && ::unlink(path.constData()) != 0)
        return false;
    QSaveFile file(pathFor(name));
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.commit();
}

std::optional<QByteArray> PictureStore::read(const QString &name) const
{
    if (!isValidName(name))
        return std::nullopt;
    const int fd = openRegularFile(pathFor(name));
    if (fd < 0)
        return std::nullopt;
    QFile file;
    // On success the QFile owns the descriptor and closes it; on failure it is still ours to
    // close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return file.readAll();
}

bool PictureStore::contains(const QString &name) const
{
    return isValidName(name) && isRegularFile(pathFor(name));
}
