#include "jobs/SqliteBackendDatabase.h"

#include <QFile>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The text belongs to the connection and is replaced by later calls, so it has to be fetched right
// after the failure.
QString messageOf(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

std::unique_ptr<SqliteBackendDatabase> SqliteBackendDatabase::open(const QString &path, QString *error)
{
    auto fail = [&](const QString &message) -> std::unique_ptr<SqliteBackendDatabase> {
        if (error)
            *error = message;
        return nullptr;
    };
    // One backend per data folder: the kernel drops the lock when its process ends, however it ends.
    const QByteArray lockPath = QFile::encodeName(path + QStringLiteral(".lock"));
    // O_CLOEXEC keeps the descriptor from programs this process starts; an inherited copy would
    // hold the lock after the backend has ended. The file stays on disk afterwards, as the lock
    // counts and not the file's existence.
    const int lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return fail(QStringLiteral("Cannot open the lock file %1.").arg(QFile::decodeName(lockPath)));
    // LOCK_NB makes a second backend fail at once instead of waiting for the first to end.
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockFd);
        return fail(QStringLiteral("Another backend is using the data folder of %1; give each backend a data "
                                   "folder of its own, or share a PostgreSQL database with --database.")
                        .arg(path));
    }
    sqlite3 *db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, so every use of it after open must
    // hold m_mutex.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails; it carries the message
        // and must be closed. It is null only when memory ran out.
        const QString message = db ? messageOf(db) : QStringLiteral("out of memory");
        sqlite3_close(db);
        ::close(lockFd);
        return fail(QStringLiteral("Cannot open the database %1 (%2).").arg(path, message));
    }
    // If another connection has the database locked, a statement keeps trying for up to 5000 ms
    // before it fails as busy.
    sqlite3_busy_timeout(db, 5000);
    // From here the object owns the connection and the lock, so the failure below needs no closing
    // by hand.
    std::unique_ptr<SqliteBackendDatabase> database(new SqliteBackendDatabase(db, path, lockFd));
    // NORMAL with write-ahead logging: a commit survives the backend being killed at any moment;
    // only a power cut may take the last commits with it.
    QString problem;
    if (!database->execScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                                             "PRAGMA foreign_keys=ON;"),
            &problem))
        return fail(QStringLiteral("Cannot set up the database %1 (%2).").arg(path, problem));
    return database;
}

SqliteBackendDatabase::SqliteBackendDatabase(sqlite3 *db, QString path, int lockFd)
    : m_db(db)
    , m_path(std::move(path))
    , m_lockFd(lockFd)
{
}

SqliteBackendDatabase::~SqliteBackendDatabase()
{
    // Order matters: sqlite3_close refuses to close while statements remain, and the file lock
    // goes last so that no other backend gets in before the database is closed.
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    sqlite3_close(m_db);
    ::close(m_lockFd);
}

QString SqliteBackendDatabase::description() const
{
    return QStringLiteral("SQLite %1").arg(m_path);
}

// Returns the compiled statement for this exact text, compiling it on first use. The caller must
// hold m_mutex and must not finalize the result, which m_statements owns until the destructor.
// Entries are not evicted, so varying values belong in parameters and not in the text.
sqlite3_stmt *SqliteBackendDatabase::prepared(const QString &sql, QString *error)
{
    if (sqlite3_stmt *statement = m_statements.value(sql)) {
        // A statement that has been stepped refuses new bindings until it is reset. Resetting
        // keeps the old values, so they are cleared too; otherwise a parameter not bound this time
        // would repeat the last call's value.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return statement;
    }
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement,
            nullptr)
        != SQLITE_OK) {
        *error = messageOf(m_db);
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_statements.insert(sql, statement);
    return statement;
}

BackendDatabase::Result SqliteBackendDatabase::exec(const QString &sql, const QVariantList &parameters)
{
    Result result;
    // Held from preparing to reading the change count, so no other thread can step the same
    // statement or replace the error in between.
    std::lock_guard lock(m_mutex);
    sqlite3_stmt *statement = prepared(sql, &result.error);
    if (!statement)
        return result;
    for (int i = 0; i < parameters.size(); ++i) {
        // SQLite treats $1 as a name and not as a position, so each value is looked up by name:
        // the value at i = 0 belongs to "$1". The same SQL text thus works on PostgreSQL.
        const QByteArray name = "$" + QByteArray::number(i + 1);
        const int index = sqlite3_bind_parameter_index(statement, name.constData());
        if (index == 0)
            continue; // not used by this statement
        const QVariant &value = parameters.at(i);
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(statement, index);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the data at once, which is needed because the
            // local buffer is gone before the statement is stepped. The same holds for the text
            // below.
            rc = sqlite3_bind_blob64(
                statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            if (value.isNull()) {
                rc = sqlite3_bind_null(statement, index);
            } else {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()),
                    SQLITE_TRANSIENT, SQLITE_UTF8);
            }
        }
        if (rc != SQLITE_OK) {
            result.error = messageOf(m_db);
            return result;
        }
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            // SQLite types each value and not the column, so this is asked again for every row.
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                row.append(qint64(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_FLOAT:
                row.append(sqlite3_column_double(statement, c));
                break;
            case SQLITE_TEXT:
                row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                    sqlite3_column_bytes(statement, c)));
                break;
            case SQLITE_BLOB:
                row.append(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, c)),
                    sqlite3_column_bytes(statement, c)));
                break;
            default:
                row.append(QVariant());
            }
        }
        result.rows.append(row);
    }
    if (rc != SQLITE_DONE) {
        result.error = messageOf(m_db);
        // Rows read before the failure are dropped, so a failed result carries no partial data.
        result.rows.clear();
        sqlite3_reset(statement);
        return result;
    }
    // The count belongs to the connection, so it is read before the lock is released and another
    // statement can change it.
    result.changed = sqlite3_changes64(m_db);
    sqlite3_reset(statement);
    result.ok = true;
    return result;
}

bool SqliteBackendDatabase::execScript(const QString &sql, QString *error)
{
    std::lock_guard lock(m_mutex);
    char *message = nullptr;
    // The script must end its last statement with a semicolon, because COMMIT follows directly:
    // "DELETE FROM a;" becomes "BEGIN; DELETE FROM a; COMMIT;".
    const QByteArray text = QStringLiteral("BEGIN; %1 COMMIT;").arg(sql).toUtf8();
    // PRAGMA journal_mode cannot change inside a transaction: those scripts run as they are.
    const QByteArray script = sql.startsWith(QLatin1String("PRAGMA")) ? sql.toUtf8() : text;
    if (sqlite3_exec(m_db, script.constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(message ? message : "unknown error");
    // SQLite allocated the message, so it is freed here, after it has been copied.
    sqlite3_free(message);
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}
