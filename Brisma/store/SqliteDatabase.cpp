/*
 * Opens a SQLite file and wraps the connection in an owning object, whose destructor closes what
 * open() acquired. lastError() and lastErrorCode() read state that SQLite keeps on the connection,
 * so call them straight after the failure, before another call overwrites it.
 */
#include "store/SqliteDatabase.h"

#include <QFile>
#include <sqlite3.h>

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const QString &filePath, QString *errorMessage)
{
    sqlite3 *handle = nullptr;
    const int status = sqlite3_open_v2(QFile::encodeName(filePath).constData(), &handle,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (status != SQLITE_OK) {
        if (errorMessage)
            *errorMessage = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                   : QString::fromUtf8(sqlite3_errstr(status));
        // A failed open usually still yields a handle that has to be closed; closing null does
        // nothing.
        sqlite3_close_v2(handle);
        return nullptr;
    }
    sqlite3_extended_result_codes(handle, 1);
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(handle, filePath));
}

SqliteDatabase::SqliteDatabase(sqlite3 *handle, QString filePath)
    : m_handle(handle)
    , m_filePath(std::move(filePath))
{
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close_v2(m_handle);
}

bool SqliteDatabase::execute(const char *sql)
{
    return sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString SqliteDatabase::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_handle));
}

int SqliteDatabase::lastErrorCode() const
{
    // With extended codes on, the low byte is the primary code: SQLITE_IOERR_READ (266) gives
    // SQLITE_IOERR (10).
    return sqlite3_errcode(m_handle) & 0xFF;
}

void SqliteDatabase::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_handle, milliseconds);
}
