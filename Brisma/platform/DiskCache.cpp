#include "platform/DiskCache.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

// After an eviction the folder is brought this far under its bound, so that the next few writes
// do not each pay for another eviction.
constexpr double evictionTarget = 0.9;

} // namespace

DiskCache::DiskCache(const QString &folder, qint64 maxBytes)
    : m_folder(folder)
    , m_maxBytes(maxBytes)
{
}

QString DiskCache::path(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

std::optional<QByteArray> DiskCache::read(const QString &name)
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    QMutexLocker lock(&m_mutex);
    stampLocked(file);
    file.close();
    loadIndexLocked();
    useLocked(name, bytes.size());
    return bytes;
}

bool DiskCache::write(const QString &name, const QByteArray &bytes)
{
    if (bytes.size() > m_maxBytes || !QDir().mkpath(m_folder))
        return false;
    QSaveFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    QMutexLocker lock(&m_mutex);
    QFile written(path(name));
    if (written.open(QIODevice::ReadOnly))
        stampLocked(written);
    loadIndexLocked();
    useLocked(name, bytes.size());
    if (m_total > m_maxBytes)
        evictLocked(name);
    return true;
}

void DiskCache::remove(const QString &name)
{
    QFile::remove(path(name));
    QMutexLocker lock(&m_mutex);
    forgetLocked(name);
}

bool DiskCache::contains(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    loadIndexLocked();
    return m_entries.contains(name);
}

qint64 DiskCache::totalBytes()
{
    QMutexLocker lock(&m_mutex);
    loadIndexLocked();
    return m_total;
}

void DiskCache::stampLocked(QFile &file)
{
    // The file's time carries its order of use over to the next run. The clock the file system
    // stamps with may tick only every few milliseconds, and files used within one tick would come
    // back in any order; times set here are strictly increasing instead.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_lastStamp = std::max(now, m_lastStamp + 1);
    file.setFileTime(QDateTime::fromMSecsSinceEpoch(m_lastStamp, Qt::UTC),
        QFileDevice::FileModificationTime);
}

void DiskCache::loadIndexLocked()
{
    if (m_indexed)
        return;
    m_indexed = true;
    struct Found
    {
        QString name;
        qint64 bytes;
        QDateTime modified;
    };
    QList<Found> found;
    QDirIterator files(m_folder, QDir::Files | QDir::Hidden);
    while (files.hasNext()) {
        files.next();
        const QFileInfo info = files.fileInfo();
        // Our names carry no dot: a dotted one is the temporary file of a write a crash cut short.
        if (info.fileName().contains(QLatin1Char('.'))) {
            QFile::remove(info.filePath());
            continue;
        }
        found.append({info.fileName(), info.size(), info.lastModified()});
    }
    std::sort(
        found.begin(), found.end(), [](const Found &a, const Found &b) { return a.modified < b.modified; });
    if (!found.isEmpty())
        m_lastStamp = std::max(m_lastStamp, found.last().modified.toMSecsSinceEpoch());
    for (const Found &file : found)
        useLocked(file.name, file.bytes);
    if (m_total > m_maxBytes)
        evictLocked({});
}

void DiskCache::useLocked(const QString &name, qint64 bytes)
{
    forgetLocked(name);
    const quint64 use = ++m_clock;
    m_entries.insert(name, {bytes, use});
    m_byUse.emplace(use, name);
    m_total += bytes;
}

void DiskCache::forgetLocked(const QString &name)
{
    const auto found = m_entries.constFind(name);
    if (found == m_entries.constEnd())
        return;
    m_total -= found->bytes;
    m_byUse.erase(found->lastUse);
    m_entries.erase(found);
}

void DiskCache::evictLocked(const QString &keep)
{
    const auto target = qint64(double(m_maxBytes) * evictionTarget);
    auto oldest = m_byUse.begin();
    while (m_total > target && oldest != m_byUse.end()) {
        if (oldest->second == keep) {
            ++oldest;
            continue;
        }
        const QString name = oldest->second;
        ++oldest;
        QFile::remove(path(name));
        forgetLocked(name);
    }
}
