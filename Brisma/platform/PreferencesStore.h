#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

// The per-application preferences store: a key-value store of property-list values kept in
// one binary property-list file.
//
// Every change is written at once: the whole file goes to a temporary file that is renamed
// over the old one, so a crash never leaves half a file. The application and the command line
// may share one file: writes happen under an exclusive file lock and start from the file as it
// is on disk (re-read when another process changed it), so neither loses the other's keys, and
// reads pick up the other's changes.
//
// A write that fails (disk full, folder not writable, the lock not given in time) keeps the
// change in memory for this run and reports false with errorString(); the next successful write
// stores it, an update() run again on the file as it is then.
//
// A file that cannot be read for a passing reason (an I/O error, no file descriptors left) does
// not count as read: nothing is written over it until a read succeeds. A file that is read but
// cannot be decoded is set aside beside it, under a name with the time, and a new one is
// started; the user is told through the handler given to onUnreadableFile.
class PreferencesStore
{
public:
    explicit PreferencesStore(QString filePath);
    ~PreferencesStore();

    // The application's file in the data folder, shared by the application and the command
    // line. Tests replace it with setStandard; nullptr brings the application's file back.
    static PreferencesStore &standard();
    static void setStandard(std::shared_ptr<PreferencesStore> store);
    // The configured data folder, else the platform's application data location.
    static QString dataFolderPath();
    static QString standardFilePath();

    const QString &filePath() const { return m_filePath; }

    // The stored value, or an invalid QVariant when the key holds nothing.
    QVariant value(const QString &key);
    bool contains(const QString &key) { return value(key).isValid(); }

    // An invalid value removes the key.
    bool setValue(const QString &key, const QVariant &value);
    bool removeValue(const QString &key) { return setValue(key, QVariant()); }

    // Reads the key's current value, from the file as it is on disk, and stores what change
    // returns (invalid removes), all under the file lock, so that a read-modify-write of a
    // whole list cannot lose another process's write made in between. When the write has to
    // wait, change is kept and run again on the file as it is then: it must own what it uses.
    bool update(const QString &key, const std::function<QVariant(const QVariant &current)> &change);

    // Writes changes that an earlier failed write left in memory.
    bool synchronize();

    QString errorString() const { return m_error; }

    // tell receives, once, the message for the user about a file that was set aside; a file
    // set aside before a handler was given is told to the first handler.
    static void onUnreadableFile(std::function<void(const QString &message)> tell);

private:
    using Change = std::function<QVariant(const QVariant &current)>;
    struct PendingChange
    {
        QString key;
        Change change;
    };

    struct FileStamp
    {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        quint64 device = 0;
        bool operator==(const FileStamp &) const = default;
    };

    enum class Read { Unchanged, Reloaded, Failed };

    FileStamp currentStamp() const;
    Read reloadIfChanged(bool locked);
    bool setAside(const FileStamp &unreadable, bool locked);
    void applyPending();
    bool writeLocked();
    bool writeChange(PendingChange change);

    QString m_filePath;
    QString m_error;
    // The file as last read, and that with the pending changes applied.
    QVariantMap m_fileValues;
    QVariantMap m_values;
    // Changes not yet on disk, in the order they were made.
    std::vector<PendingChange> m_pending;
    FileStamp m_stamp;
    bool m_loaded = false;
};
