/*
 * Holds the process's one object store and the clock by which the Trash expires. configureLocalDB
 * has to succeed before localDB() gives a store; it opens the file with the configuration built
 * here and then clears out old Trash. A failed opening leaves a null store and an error text.
 */
#include "store/DBManager.h"

#include "platform/Diagnostics.h"
#include "platform/PreferencesStore.h"
#include "platform/SystemClock.h"

// The clock is never null: it starts as the system clock and setClock replaces null with a new
// one, so now() needs no check.
DBManager::DBManager()
    : m_clock(std::make_shared<SystemClock>())
{
}

DBManager &DBManager::shared()
{
    static DBManager manager;
    return manager;
}

QString DBManager::defaultFilePath()
{
    return PreferencesStore::dataFolderPath() + QStringLiteral("/Projects.sqlite");
}

ObjectStore::Configuration DBManager::configuration() const
{
    ObjectStore::Configuration configuration;
    configuration.filePath = defaultFilePath();
    configuration.schemaVersion = schemaVersion;
    configuration.migrationBlock = [](quint64 oldSchemaVersion) {
        // The store adds what version 2 brings (stars, the Trash) itself; older data are kept
        // as they are.
        qCDebug(lcDiagnostics).noquote() << "old schema" << oldSchemaVersion;
    };
    return configuration;
}

void DBManager::configureLocalDB()
{
    // The previous store is released before the file is opened again; pointers obtained from
    // localDB() earlier are invalid from here on.
    m_localDB.reset();
    m_openError.clear();
    m_localDB = ObjectStore::open(configuration(), &m_openError);
    if (!m_localDB) {
        qCDebug(lcDiagnostics) << "DB failes to load";
        qCWarning(lcDiagnostics).noquote() << m_openError;
        return;
    }
    expireTrash();
}

// Needs an open store, since it is used without a check. On 31 March the cutoff is 1 March at the
// same time of day. A failed removal is only logged and the store stays open.
void DBManager::expireTrash()
{
    // Looked at first, so that an ordinary start (and every command line run) writes nothing.
    const QDateTime before = now().addDays(-trashDays);
    if (!m_localDB->hasTrashedBefore(before))
        return;
    int removed = 0;
    const StoreResult emptied = m_localDB->write([&] { return m_localDB->emptyTrash(before, &removed); });
    if (emptied)
        qCDebug(lcDiagnostics) << "Removed" << removed << "items older than" << trashDays << "days from the Trash";
    else
        qCWarning(lcDiagnostics).noquote() << emptied.errorMessage();
}

void DBManager::setClock(std::shared_ptr<Clock> clock)
{
    m_clock = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

QDateTime DBManager::now() const
{
    return m_clock->now();
}

void DBManager::closeLocalDB()
{
    m_localDB.reset();
    m_openError.clear();
}
