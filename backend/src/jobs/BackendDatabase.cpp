/*
 * Chooses the database from the configured text and supplies the current time as SQL for either
 * dialect.
 */
#include "jobs/BackendDatabase.h"

#include "jobs/PostgresBackendDatabase.h"
#include "jobs/SqliteBackendDatabase.h"

QString BackendDatabase::nowSql() const
{
    // Julian day 2440587.5 is the start of 1970, so 2440588.5 gives 86400000. clock_timestamp()
    // moves on within a transaction, unlike now().
    return dialect() == Dialect::postgres
        ? QStringLiteral("CAST(EXTRACT(EPOCH FROM clock_timestamp()) * 1000 AS BIGINT)")
        : QStringLiteral("CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)");
}

bool BackendDatabase::isPostgresAddress(const QString &database)
{
    return database.startsWith(QLatin1String("postgresql://")) || database.startsWith(QLatin1String("postgres://"));
}

std::unique_ptr<BackendDatabase> BackendDatabase::open(const QString &database, const QString &dataDir, QString *error)
{
    // Tested first, since an empty setting is no postgres address and would end in the error
    // below.
    if (database.isEmpty())
        return SqliteBackendDatabase::open(dataDir + QStringLiteral("/brisma-backend.sqlite"), error);
    if (isPostgresAddress(database))
        return PostgresBackendDatabase::open(database, error);
    if (error)
        *error = QStringLiteral("The database must be a postgresql:// address (or none, for SQLite in the data folder).");
    return nullptr;
}
