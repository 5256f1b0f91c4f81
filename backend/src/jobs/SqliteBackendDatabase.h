#pragma once

#include "jobs/BackendDatabase.h"

#include <QHash>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

// SQLite in the data folder: write-ahead logging, one connection shared under a lock (SQLite
// writes one transaction at a time anyway). The backend that opens it holds a lock on the data
// folder for as long as it runs, so it knows that every job marked running there was left by a
// backend that is gone.
class SqliteBackendDatabase : public BackendDatabase
{
public:
    static std::unique_ptr<SqliteBackendDatabase> open(const QString &path, QString *error);
    ~SqliteBackendDatabase() override;

    Dialect dialect() const override { return Dialect::sqlite; }
    Result exec(const QString &sql, const QVariantList &parameters = {}) override;
    bool execScript(const QString &sql, QString *error) override;
    QString description() const override;

private:
    SqliteBackendDatabase(sqlite3 *db, QString path, int lockFd);
    sqlite3_stmt *prepared(const QString &sql, QString *error);

    sqlite3 *m_db;
    const QString m_path;
    const int m_lockFd;
    std::mutex m_mutex;
    QHash<QString, sqlite3_stmt *> m_statements;
};
