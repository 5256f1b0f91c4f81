#pragma once

#include "jobs/BackendDatabase.h"

#include <condition_variable>
#include <mutex>
#include <vector>

struct pg_conn;

// PostgreSQL through libpq, shared by any number of backends. A few connections are opened as the
// work asks for them and kept; a connection that broke is opened again once before a statement
// gives up.
class PostgresBackendDatabase : public BackendDatabase
{
public:
    static std::unique_ptr<PostgresBackendDatabase> open(const QString &address, QString *error);
    ~PostgresBackendDatabase() override;

    Dialect dialect() const override { return Dialect::postgres; }
    Result exec(const QString &sql, const QVariantList &parameters = {}) override;
    bool execScript(const QString &sql, QString *error) override;
    QString description() const override;

    static constexpr int maxConnections = 8;

private:
    explicit PostgresBackendDatabase(QString address);
    pg_conn *connect(QString *error) const;
    pg_conn *acquire(QString *error);
    void release(pg_conn *connection);

    const QString m_address;
    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<pg_conn *> m_idle;
    int m_open = 0;
};
