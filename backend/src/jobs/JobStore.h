#pragma once

#include "jobs/BackendDatabase.h"
#include "jobs/StoredJob.h"

#include <QStringList>
#include <chrono>
#include <optional>

// The durable queue of generations. A job is written before its client hears anything; a backend
// takes a waiting job for one of its picture makers with a lease that it renews while it works,
// writes progress as it goes, and the reply when it is over. A job whose backend died is taken
// again once its lease ran out; a cancel is a flag the backend that runs the job reads when it
// renews its lease. Finished jobs are kept for a set time, so their reply can be fetched again.
//
// With several backends on one PostgreSQL, a waiting job is taken by one of them only
// (FOR UPDATE SKIP LOCKED); on SQLite the database writes one statement at a time, which gives
// the same.
class JobStore
{
public:
    struct NewJob
    {
        QString id;
        QString engine;
        QByteArray request;
        QByteArray startImage;
        QString base;
        int pictures = 1;
    };

    enum class Added { added, duplicate, full, failed };
    enum class Renewal { kept, cancelRequested, lost, failed };
    enum class Cancelled { waiting, running, no };

    // `owner` names this backend process in the leases it holds.
    JobStore(BackendDatabase &database, QString owner, std::chrono::milliseconds lease, int maxAttempts = 5);

    // Creates the tables when they are missing. `soleUser`: no other backend can be using this
    // database (SQLite under the data folder's lock), so jobs marked running were left by a
    // backend that died, and wait again at once.
    bool open(bool soleUser, QString *error);

    // Queues a job unless `maxWaiting` jobs wait already or the id is taken.
    Added add(const NewJob &job, int maxWaiting, QString *error = nullptr);
    // Takes the oldest waiting job (or one whose lease ran out) whose engine is among `engines`
    // (empty: any engine).
    std::optional<StoredJob> claim(const QStringList &engines);
    // Extends the lease of a job this backend runs and records its progress.
    Renewal renew(const QString &id, double fraction, int picture, int pictures, std::optional<double> secondsLeft);
    // Ends a job this backend runs; false when the job is no longer this backend's.
    bool finish(const QString &id, const QString &state, const QByteArray &reply);
    // Gives a job this backend took back to the queue (the backend is stopping).
    bool release(const QString &id);
    // Where a job stands, with its place in the queue; nothing for an unknown id.
    std::optional<StoredJob> find(const QString &id) const;
    // A waiting job is cancelled at once, with `reply`; a running one gets the flag.
    Cancelled cancel(const QString &id, const QByteArray &reply);
    int waiting() const;

    // Housekeeping, from time to time: ends jobs that ran out of attempts, cancelled jobs whose
    // backend died, and forgets jobs over for longer than `keep`.
    void sweep(std::chrono::milliseconds keep, const QByteArray &gaveUpReply, const QByteArray &cancelledReply);

    const QString &owner() const { return m_owner; }
    std::chrono::milliseconds lease() const { return m_lease; }

private:
    static std::optional<StoredJob> jobFrom(const QVariantList &row);

    BackendDatabase &m_db;
    const QString m_owner;
    const std::chrono::milliseconds m_lease;
    const int m_maxAttempts;
};
