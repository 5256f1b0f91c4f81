#pragma once

#include <QString>
#include <memory>

struct sqlite3;

// An open SQLite connection, closed when the object goes. Used from the thread that opened it.
class SqliteDatabase
{
public:
    // Opens (creating when missing) the file for reading and writing; absent, with
    // errorMessage set, when that fails.
    static std::unique_ptr<SqliteDatabase> open(const QString &filePath, QString *errorMessage);
    ~SqliteDatabase();

    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    sqlite3 *handle() const { return m_handle; }
    const QString &filePath() const { return m_filePath; }

    // Runs one or more statements that return no rows.
    bool execute(const char *sql);
    // SQLite's description of the last failure on this connection.
    QString lastError() const;
    // SQLite's primary result code of the last failure (SQLITE_NOTADB, SQLITE_CORRUPT, ...).
    int lastErrorCode() const;
    void setBusyTimeout(int milliseconds);

private:
    SqliteDatabase(sqlite3 *handle, QString filePath);

    sqlite3 *m_handle;
    QString m_filePath;
};
