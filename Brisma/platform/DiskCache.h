#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QString>
#include <map>
#include <optional>

// A folder of named files bounded in total size. Reading a file marks it as used; a write that
// takes the folder over its bound removes the least recently used files first. Every write goes
// to a temporary file renamed over the old one, so a crash never leaves half a file under a
// name. Safe to use from several threads at once.
class DiskCache
{
public:
    DiskCache(const QString &folder, qint64 maxBytes);

    QString folder() const { return m_folder; }
    qint64 maxBytes() const { return m_maxBytes; }
    QString path(const QString &name) const;

    // The file's content, or nothing when there is no such file.
    std::optional<QByteArray> read(const QString &name);
    // False when the file could not be written (it is then absent) or is larger than the bound.
    bool write(const QString &name, const QByteArray &bytes);
    void remove(const QString &name);
    bool contains(const QString &name);
    // The bytes the folder's files take now.
    qint64 totalBytes();

private:
    struct Entry
    {
        qint64 bytes = 0;
        quint64 lastUse = 0;
    };

    void stampLocked(QFile &file);
    void loadIndexLocked();
    void useLocked(const QString &name, qint64 bytes);
    void forgetLocked(const QString &name);
    void evictLocked(const QString &keep);

    const QString m_folder;
    const qint64 m_maxBytes;
    QMutex m_mutex;
    bool m_indexed = false;
    qint64 m_total = 0;
    quint64 m_clock = 0;
    qint64 m_lastStamp = 0; // milliseconds since the epoch
    QHash<QString, Entry> m_entries;
    std::map<quint64, QString> m_byUse; // oldest use first
};
