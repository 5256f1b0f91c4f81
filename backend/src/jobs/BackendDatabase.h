#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// The database the backend keeps its jobs and short links in: SQLite in the data folder for one
// backend, or PostgreSQL shared by several. Statements take their parameters as $1, $2, ... in
// both, so the queue is written once; the few places where the two differ ask dialect().
//
// Every call may come from any thread. A statement runs on its own and commits at once; the queue
// needs no transaction spanning several statements, because each of its steps (add, claim, renew,
// finish, cancel) is one statement.
class BackendDatabase
{
public:
    enum class Dialect { sqlite, postgres };

    struct Result
    {
        bool ok = false;
        QList<QVariantList> rows; // qint64, double, QString, QByteArray or a null QVariant per column
        qint64 changed = 0; // rows written by an INSERT, UPDATE or DELETE
        QString error;
    };

    virtual ~BackendDatabase() = default;

    virtual Dialect dialect() const = 0;
    // Parameters: QString, qint64 or int, double, QByteArray (bytes), bool, or a null QVariant.
    virtual Result exec(const QString &sql, const QVariantList &parameters = {}) = 0;
    // Several statements without parameters, as one transaction.
    virtual bool execScript(const QString &sql, QString *error) = 0;
    // How messages name it, without any password.
    virtual QString description() const = 0;

    // The database's clock in milliseconds since 1970, as an SQL expression: every backend reads
    // the same clock, so leases mean the same to all of them.
    QString nowSql() const;

    // `database`: empty for SQLite in `dataDir`, or a postgresql:// (postgres://) address.
    static std::unique_ptr<BackendDatabase> open(const QString &database, const QString &dataDir, QString *error);
    static bool isPostgresAddress(const QString &database);
};
