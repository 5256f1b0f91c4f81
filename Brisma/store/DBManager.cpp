#include "store/DBManager.h"

#include "platform/Diagnostics.h"
#include "platform/PreferencesStore.h"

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
        // Version 1 is the first schema: nothing to carry over.
        qCDebug(lcDiagnostics).noquote() << "old schema" << oldSchemaVersion;
    };
    return configuration;
}

void DBManager::configureLocalDB()
{
    m_localDB.reset();
    m_openError.clear();
    m_localDB = ObjectStore::open(configuration(), &m_openError);
    if (!m_localDB) {
        qCDebug(lcDiagnostics) << "DB failes to load";
        qCWarning(lcDiagnostics).noquote() << m_openError;
    }
}

void DBManager::closeLocalDB()
{
    m_localDB.reset();
    m_openError.clear();
}
