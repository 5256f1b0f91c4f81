/*
 * Keeps the file's last read contents and a queue of pending changes, and derives the visible
 * values by replaying the queue on those contents. Reads first compare the file's stamp and reload
 * when it has moved. Writes queue a change, take the lock, reload, replay and save, and the queue
 * is emptied only after the file is committed. The installed store, the handler for unreadable
 * files and one untold message are shared by the whole process.
 */
#include "platform/PreferencesStore.h"

#include "platform/DeploymentConfig.h"
#include "platform/Diagnostics.h"
#include "platform/FileLock.h"
#include "platform/PropertyListCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <sys/stat.h>

namespace {

std::shared_ptr<PreferencesStore> &installedStandard()
{
    static std::shared_ptr<PreferencesStore> store;
    return store;
}

// Data is always encodable; anything else is checked before it can spoil every later write.
bool hasPropertyListForm(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QByteArray>()
        || PropertyListCodec::encode(value).has_value();
}

std::function<void(const QString &)> &unreadableFileHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

QString &untoldUnreadableFile()
{
    static QString message;
    return message;
}

} // namespace

PreferencesStore::PreferencesStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

// Pending changes live only in memory, so this is their last chance to reach the file.
PreferencesStore::~PreferencesStore()
{
    if (!m_pending.empty())
        synchronize();
}

PreferencesStore &PreferencesStore::standard()
{
    auto &store = installedStandard();
    // After setStandard(nullptr) the next call lands here and makes a fresh store for the
    // application's file.
    if (!store)
        store = std::make_shared<PreferencesStore>(standardFilePath());
    return *store;
}

// A reference from standard() lasts only as long as its store has an owner. Replacing the last
// owner destroys the old store, which then tries to write what it still has pending.
void PreferencesStore::setStandard(std::shared_ptr<PreferencesStore> store)
{
    installedStandard() = std::move(store);
}

QString PreferencesStore::dataFolderPath()
{
    const QString configured = DeploymentConfig::current().dataDir;
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString PreferencesStore::standardFilePath()
{
    return dataFolderPath() + QStringLiteral("/Preferences.plist");
}

QVariant PreferencesStore::value(const QString &key)
{
    // A failed read leaves m_values alone, so the last known value is returned.
    reloadIfChanged(false);
    return m_values.value(key);
}

bool PreferencesStore::setValue(const QString &key, const QVariant &value)
{
    // Checked before queueing, because a value the codec refuses would stay in the queue and fail
    // each later save.
    if (value.isValid() && !hasPropertyListForm(value)) {
        m_error = QStringLiteral("The value for \"%1\" cannot be kept in the preferences.").arg(key);
        return false;
    }
    return writeChange({key, [value](const QVariant &) { return value; }});
}

bool PreferencesStore::update(const QString &key, const std::function<QVariant(const QVariant &)> &change)
{
    // The result is known only at replay, so the check has to sit inside the queued change.
    // Returning current leaves the key as it was and lets the rest of the queue be saved.
    return writeChange({key, [key, change](const QVariant &current) {
                            const QVariant changed = change(current);
                            if (changed.isValid() && !hasPropertyListForm(changed)) {
                                qCWarning(lcDiagnostics)
                                    << "Preferences: the new value for" << key << "has no property-list form";
                                return current;
                            }
                            return changed;
                        }});
}

bool PreferencesStore::synchronize()
{
    if (m_pending.empty())
        return true;
    // An empty PendingChange holds no function, so nothing is queued and only the waiting changes
    // are tried again.
    return writeChange({});
}

void PreferencesStore::onUnreadableFile(std::function<void(const QString &)> tell)
{
    unreadableFileHandler() = std::move(tell);
    QString &waiting = untoldUnreadableFile();
    // The exchange empties the waiting message before the handler runs, so it is told once.
    if (!waiting.isEmpty() && unreadableFileHandler())
        unreadableFileHandler()(std::exchange(waiting, QString()));
}

bool PreferencesStore::writeChange(PendingChange change)
{
    m_error.clear();
    if (change.change)
        m_pending.push_back(std::move(change));
    const QString folder = QFileInfo(m_filePath).absolutePath();
    // The lock is on a neighbouring file, because each save replaces the preferences file itself.
    FileLock lock(m_filePath + QStringLiteral(".lock"));
    if (!QDir().mkpath(folder) || !lock.lock()) {
        // The change stays pending and is made again, on the file as it is then, by the next
        // write that gets the lock.
        if (reloadIfChanged(false) != Read::Reloaded)
            applyPending();
        m_error = QStringLiteral("Cannot save the preferences in %1: %2")
                      .arg(folder,
                          lock.errorString().isEmpty() ? QStringLiteral("the folder cannot be made")
                                                       : lock.errorString());
        qCWarning(lcDiagnostics) << m_error;
        return false;
    }
    const Read read = reloadIfChanged(true);
    // A reload has already replayed the queue, the new change included. With an unchanged file
    // that is still to be done.
    if (read == Read::Unchanged)
        applyPending();
    if (read == Read::Failed) {
        // Writing now would replace keys that could not be read with nothing.
        m_error
            = QStringLiteral("Cannot read the preferences in %1; the change is kept until they can be read.")
                  .arg(m_filePath);
        qCWarning(lcDiagnostics) << m_error;
        return false;
    }
    return writeLocked();
}

PreferencesStore::FileStamp PreferencesStore::currentStamp() const
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(m_filePath).constData(), &info) != 0)
        return {};
    // Seconds and nanoseconds become one number: 5 s and 20 ns give 5,000,000,020. Inode and
    // device help tell a file renamed into place from its predecessor when size and time agree.
    return {true, qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
        quint64(info.st_ino), quint64(info.st_dev)};
}

PreferencesStore::Read PreferencesStore::reloadIfChanged(bool locked)
{
    // A file set aside is followed by a fresh read; another process may have written in between.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Taken before the file is read: a write that lands in between leaves an older stamp here,
        // so the next call reloads instead of missing it.
        const FileStamp stamp = currentStamp();
        if (m_loaded && stamp == m_stamp)
            return Read::Unchanged;
        // A missing file is a valid empty store, not a failure.
        if (!stamp.exists) {
            m_fileValues.clear();
            m_stamp = stamp;
            m_loaded = true;
            applyPending();
            return Read::Reloaded;
        }
        QFile file(m_filePath);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (!file.isOpen() || file.error() != QFileDevice::NoError) {
            qCWarning(lcDiagnostics) << "Preferences: cannot read" << m_filePath << file.errorString();
            // Makes the next access read again even if the stamp has not moved.
            m_loaded = false;
            return Read::Failed;
        }
        const auto decoded = PropertyListCodec::decode(bytes);
        // A list whose root is no dictionary is treated like one that cannot be decoded, and so is
        // an empty file.
        if (decoded && decoded->metaType() == QMetaType::fromType<QVariantMap>()) {
            m_fileValues = decoded->toMap();
            m_stamp = stamp;
            m_loaded = true;
            applyPending();
            return Read::Reloaded;
        }
        if (!setAside(stamp, locked)) {
            m_loaded = false;
            return Read::Failed;
        }
    }
    m_loaded = false;
    return Read::Failed;
}

// Renames the undecodable file, if it is still the one that was read, so that nothing is ever
// written over what the user may want back.
bool PreferencesStore::setAside(const FileStamp &unreadable, bool locked)
{
    FileLock lock(m_filePath + QStringLiteral(".lock"));
    // A plain read comes here without the lock and takes it now; a write already holds it.
    if (!locked && !lock.lock())
        return false;
    // Another process may have replaced or moved the file meanwhile. True then means "read again",
    // not that something was renamed.
    if (currentStamp() != unreadable)
        return true;
    const QString stem = m_filePath + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    for (int number = 2; QFileInfo::exists(target); ++number)
        target = stem + QStringLiteral("-%1").arg(number);
    if (!QFile::rename(m_filePath, target)) {
        qCWarning(lcDiagnostics) << "Preferences: cannot set aside the unreadable file" << m_filePath;
        return false;
    }
    qCWarning(lcDiagnostics) << "Preferences: unreadable file set aside as" << target;
    const QString message = QStringLiteral("Your settings and prompt history could not be read. "
                                           "The file was kept as %1 and new settings were started.")
                                .arg(QDir::toNativeSeparators(target));
    if (unreadableFileHandler())
        unreadableFileHandler()(message);
    else
        untoldUnreadableFile() = message;
    return true;
}

void PreferencesStore::applyPending()
{
    // Starting from the file's values keeps a replay from applying a change twice: with 5 in the
    // file and one pending increment, each replay gives 6.
    m_values = m_fileValues;
    for (const PendingChange &pending : m_pending) {
        const QVariant changed = pending.change(m_values.value(pending.key));
        if (changed.isValid())
            m_values.insert(pending.key, changed);
        else
            m_values.remove(pending.key);
    }
}

bool PreferencesStore::writeLocked()
{
    if (m_pending.empty())
        return true;
    const auto encoded = PropertyListCodec::encode(QVariant(m_values));
    if (!encoded) {
        m_error = QStringLiteral("The preferences could not be encoded.");
        qCWarning(lcDiagnostics) << m_error;
        return false;
    }
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(*encoded) != encoded->size() || !file.commit()) {
        m_error = QStringLiteral("Cannot save the preferences to %1: %2").arg(m_filePath, file.errorString());
        qCWarning(lcDiagnostics) << m_error;
        return false;
    }
    // An earlier return keeps the queue for the next try. What was written becomes the new base,
    // and its stamp, taken under the lock, spares the next read a reload.
    m_pending.clear();
    m_fileValues = m_values;
    m_stamp = currentStamp();
    return true;
}
