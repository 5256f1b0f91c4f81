/*
 * Runs SQL on a PostgreSQL server over a small pool of libpq connections shared between threads.
 * open makes the first connection, so an unreachable server shows at once; exec and execScript
 * then borrow one through acquire and hand it back through release before they return. m_mutex
 * guards m_idle and m_open, the count of connections made or being made, and is not held while a
 * statement runs or a connection is set up. exec sends values as typed parameters and turns the
 * text results into variants, while execScript sends plain text that may hold several statements.
 */
#include "jobs/PostgresBackendDatabase.h"

#include <QUrl>
#include <libpq-fe.h>

namespace {

// Type ids of the parameters, so that PostgreSQL never has to guess them.
constexpr Oid kInt8 = 20;
constexpr Oid kFloat8 = 701;
constexpr Oid kText = 25;
constexpr Oid kBytea = 17;
constexpr Oid kBool = 16;

// Copies the text out of the connection, so it must be called before PQfinish frees it. libpq ends
// its messages with a line break, hence the trimming.
QString messageOf(const pg_conn *connection)
{
    return QString::fromUtf8(PQerrorMessage(connection)).trimmed();
}

} // namespace

PostgresBackendDatabase::PostgresBackendDatabase(QString address)
    : m_address(std::move(address))
{
}

std::unique_ptr<PostgresBackendDatabase> PostgresBackendDatabase::open(const QString &address, QString *error)
{
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<PostgresBackendDatabase> database(new PostgresBackendDatabase(address));
    QString problem;
    pg_conn *first = database->connect(&problem);
    if (!first) {
        if (error)
            *error = QStringLiteral("Cannot reach the database %1 (%2).").arg(database->description(), problem);
        return nullptr;
    }
    // No lock is needed yet, as no other thread can know this object.
    database->m_open = 1;
    database->m_idle.push_back(first);
    return database;
}

PostgresBackendDatabase::~PostgresBackendDatabase()
{
    // Only idle connections are closed here, so no exec or execScript may still be running.
    for (pg_conn *connection : m_idle)
        PQfinish(connection);
}

QString PostgresBackendDatabase::description() const
{
    // The text ends up in error messages, so a URL is shown without its password.
    return QStringLiteral("PostgreSQL %1").arg(QUrl(m_address).toString(QUrl::RemovePassword));
}

pg_conn *PostgresBackendDatabase::connect(QString *error) const
{
    pg_conn *connection = PQconnectdb(m_address.toUtf8().constData());
    // PQconnectdb hands back an object even when connecting fails; it holds the reason and still
    // has to be freed with PQfinish.
    if (PQstatus(connection) != CONNECTION_OK) {
        *error = messageOf(connection);
        PQfinish(connection);
        return nullptr;
    }
    // Notices (such as "relation already exists, skipping") are no news to anyone here.
    PQsetNoticeProcessor(connection, [](void *, const char *) { }, nullptr);
    return connection;
}

pg_conn *PostgresBackendDatabase::acquire(QString *error)
{
    std::unique_lock lock(m_mutex);
    // With eight connections open and none idle, the caller sleeps here without a time limit until
    // release or a failed connect wakes it.
    m_returned.wait(lock, [this] { return !m_idle.empty() || m_open < maxConnections; });
    if (!m_idle.empty()) {
        pg_conn *connection = m_idle.back();
        m_idle.pop_back();
        return connection;
    }
    // Counting the connection before unlocking reserves its place: with seven open, two threads
    // arriving together cannot both go on to open an eighth. Connecting can be slow and happens
    // outside the lock, so others can go on borrowing and returning.
    ++m_open;
    lock.unlock();
    pg_conn *connection = connect(error);
    if (!connection) {
        // Gives the reserved place back and wakes one waiter, which may now try to connect itself.
        // Without this, each failure would shrink the pool for good.
        lock.lock();
        --m_open;
        m_returned.notify_one();
    }
    return connection;
}

void PostgresBackendDatabase::release(pg_conn *connection)
{
    {
        std::lock_guard lock(m_mutex);
        m_idle.push_back(connection);
    }
    m_returned.notify_one();
}

BackendDatabase::Result PostgresBackendDatabase::exec(const QString &sql, const QVariantList &parameters)
{
    Result result;
    // Four parallel arrays, one entry per parameter, in the layout PQexecParams expects.
    std::vector<Oid> types;
    std::vector<QByteArray> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const QVariant &value : parameters) {
        int format = 0;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            // Type 0 leaves the server to infer the type of an untyped null from the statement.
            types.push_back(0);
            values.emplace_back();
            break;
        case QMetaType::Bool:
            types.push_back(kBool);
            values.push_back(value.toBool() ? "t" : "f");
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            types.push_back(kInt8);
            values.push_back(QByteArray::number(value.toLongLong()));
            break;
        case QMetaType::Double:
            types.push_back(kFloat8);
            // Seventeen significant digits bring any double back unchanged: 0.1 travels as
            // 0.10000000000000001.
            values.push_back(QByteArray::number(value.toDouble(), 'g', 17));
            break;
        case QMetaType::QByteArray:
            types.push_back(kBytea);
            values.push_back(value.toByteArray());
            // Bytes go in binary format, where libpq relies on the length because the data may
            // contain zeros. The other values are zero-terminated text, whose length it ignores.
            format = 1;
            break;
        default:
            types.push_back(kText);
            values.push_back(value.isNull() ? QByteArray() : value.toString().toUtf8());
        }
        formats.push_back(format);
        lengths.push_back(int(values.back().size()));
    }
    // Collected only once values is complete, so the pointers stay valid through both attempts. A
    // null pointer means SQL NULL, whereas an empty string keeps a valid pointer and stays an
    // empty string.
    std::vector<const char *> pointers;
    for (size_t i = 0; i < values.size(); ++i)
        pointers.push_back(parameters.at(qsizetype(i)).isNull() ? nullptr : values[i].constData());

    const QByteArray text = sql.toUtf8();
    for (int attempt = 0; attempt < 2; ++attempt) {
        pg_conn *connection = acquire(&result.error);
        if (!connection)
            return result;
        // The final 0 asks for all results as text, which the conversions below depend on.
        PGresult *answer = PQexecParams(connection, text.constData(), int(parameters.size()), types.data(),
            pointers.data(), lengths.data(), formats.data(), 0);
        const ExecStatusType status = PQresultStatus(answer);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            result.error = QString::fromUtf8(PQresultErrorMessage(answer)).trimmed();
            PQclear(answer);
            // On a healthy connection the statement itself was refused, and a second try would
            // meet the same answer.
            if (PQstatus(connection) != CONNECTION_OK) {
                // The server went away or restarted: one more try on a fresh connection.
                PQreset(connection);
                // Returned even if the reset failed: it still counts in m_open, and the next exec
                // that finds it dead resets it again.
                release(connection);
                continue;
            }
            release(connection);
            return result;
        }
        const int rows = PQntuples(answer);
        const int columns = PQnfields(answer);
        for (int r = 0; r < rows; ++r) {
            QVariantList row;
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(answer, r, c)) {
                    row.append(QVariant());
                    continue;
                }
                const char *cell = PQgetvalue(answer, r, c);
                const int length = PQgetlength(answer, r, c);
                switch (PQftype(answer, c)) {
                case 20:
                case 21:
                case 23:
                    row.append(QByteArray(cell, length).toLongLong());
                    break;
                case 700:
                case 701:
                case 1700:
                    row.append(QByteArray(cell, length).toDouble());
                    break;
                case kBool:
                    // Booleans come back as the integers 1 and 0, as they do from the SQLite
                    // class, so callers read both alike.
                    row.append(qint64(cell[0] == 't' ? 1 : 0));
                    break;
                case kBytea: {
                    size_t size = 0;
                    // In text format bytea arrives escaped. libpq allocates the decoded buffer,
                    // which is copied into the row and then freed with PQfreemem.
                    unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(cell), &size);
                    row.append(QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size)));
                    PQfreemem(bytes);
                    break;
                }
                default:
                    row.append(QString::fromUtf8(cell, length));
                }
            }
            result.rows.append(row);
        }
        // PQcmdTuples gives an empty string for commands without a row count, such as CREATE
        // TABLE, and that converts to 0.
        result.changed = QByteArray(PQcmdTuples(answer)).toLongLong();
        PQclear(answer);
        release(connection);
        result.ok = true;
        // A first attempt that lost its connection may have left its message here.
        result.error.clear();
        return result;
    }
    // Reached when both attempts lost their connection; error holds the last message.
    return result;
}

bool PostgresBackendDatabase::execScript(const QString &sql, QString *error)
{
    QString problem;
    // Unlike exec, a script is sent once and not repeated when the connection breaks.
    pg_conn *connection = acquire(&problem);
    if (!connection) {
        if (error)
            *error = problem;
        return false;
    }
    // Statements sent together run as one transaction.
    PGresult *answer = PQexec(connection, sql.toUtf8().constData());
    // PQexec stops at the first failing statement and reports the last result, so this one status
    // stands for the whole script.
    const bool ok = PQresultStatus(answer) == PGRES_COMMAND_OK || PQresultStatus(answer) == PGRES_TUPLES_OK;
    if (!ok && error)
        *error = QString::fromUtf8(PQresultErrorMessage(answer)).trimmed();
    PQclear(answer);
    if (PQstatus(connection) != CONNECTION_OK)
        PQreset(connection);
    release(connection);
    return ok;
}
