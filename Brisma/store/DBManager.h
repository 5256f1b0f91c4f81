#pragma once

#include "store/ObjectStore.h"

#include <QString>
#include <memory>

class Clock;

// Opens the object store once at start-up and hands the open store to every part that uses it.
class DBManager
{
public:
    static DBManager &shared();

    // The schema version given to the store when it is opened.
    const quint64 schemaVersion = ObjectStore::latestSchemaVersion;
    // How long a deleted project or picture stays in the Trash.
    static constexpr int trashDays = 30;

    // Opens the store file in the data folder. On failure the store stays absent and the
    // reason is logged and kept in openError(); every store operation then does nothing.
    // Once open, what has sat in the Trash for trashDays is removed.
    void configureLocalDB();
    // The open store, or nullptr when it is absent.
    ObjectStore *localDB() const { return m_localDB.get(); }
    // Why the last configureLocalDB left the store absent; empty when it opened.
    const QString &openError() const { return m_openError; }
    // For the user, when the file found was not a readable projects file of ours and was set
    // aside for a new one; empty otherwise.
    QString setAsideMessage() const { return m_localDB ? m_localDB->setAsideMessage() : QString(); }

    static QString defaultFilePath();
    // The configuration configureLocalDB opens with (file, schema version, migration).
    ObjectStore::Configuration configuration() const;

    // Closes the store (tests; the application keeps it open for the whole run).
    void closeLocalDB();

    // The time deletes are stamped with and the Trash expires by; tests set a fixed one (null:
    // the system clock again).
    void setClock(std::shared_ptr<Clock> clock);
    QDateTime now() const;

private:
    DBManager();
    void expireTrash();

    std::shared_ptr<Clock> m_clock;

    std::unique_ptr<ObjectStore> m_localDB;
    QString m_openError;
};
