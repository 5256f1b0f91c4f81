/*
 * Runs JobStore against fresh databases and plays several backends by opening more than one store,
 * each with its own holder name, on the same data. A job goes from add to claim, is kept by renew
 * and ended by finish or cancel, while sweep clears up what is left. The stores share nothing but
 * the database, so whatever one of them sees of another's work has gone through it. Leases are
 * real time: the tests use very short ones and wait past them, or very long ones where expiry must
 * play no part.
 */
#include "PostgresServer.h"
#include "jobs/JobStore.h"
#include "jobs/SqliteBackendDatabase.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <thread>

// The durable job queue on both of its databases, a real SQLite file and a real PostgreSQL server
// started here: who gets a job, what a lease means when its holder stops renewing it, and what a
// cancel does to a waiting and to a running job.
class TestJobStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void waitingJobsAreTakenOnceInOrder_data();
    void waitingJobsAreTakenOnceInOrder();
    void aJobWhoseLeaseRanOutIsTakenOverAndTheOldHolderLosesIt_data();
    void aJobWhoseLeaseRanOutIsTakenOverAndTheOldHolderLosesIt();
    void cancelEndsAWaitingJobAndFlagsARunningOne_data();
    void cancelEndsAWaitingJobAndFlagsARunningOne();
    void theQueueRefusesDuplicatesAndOverflow_data();
    void theQueueRefusesDuplicatesAndOverflow();
    void sweepGivesUpAndForgets_data();
    void sweepGivesUpAndForgets();
    void aSoleUserRunsLeftJobsAgainAtOnce();
    void manyTakersTakeEachJobOnce();

private:
    void addDatabaseColumn();
    // Makes a new, empty database for each call, so no test sees jobs of another. Gives null on
    // failure.
    std::unique_ptr<BackendDatabase> database(const QString &kind);

    // Started once for the whole class and shared by its tests; each gets its own database on it.
    std::unique_ptr<PostgresServer> m_postgres;
    QTemporaryDir m_dir;
    // The number of the newest database. It makes names unique, and the test with many takers uses
    // it to find its database again.
    int m_databases = 0;
};

namespace {

// The id is part of the request text, so a store that mixed up the data of two jobs would be
// noticed.
JobStore::NewJob job(const QString &id, const QString &engine = QStringLiteral("stable-diffusion-v1-5"))
{
    JobStore::NewJob job;
    job.id = id;
    job.engine = engine;
    job.request = QByteArray("{\"prompt\":\"") + id.toUtf8() + "\"}";
    // The length is given because the data holds zero bytes: 8 for the PNG signature, 2 zeros and
    // 6 letters make 16. Without it the array would end at the first zero, after 8 bytes, and the
    // byte-for-byte check would prove little.
    job.startImage = QByteArray("\x89PNG\r\n\x1a\n\0\0binary", 16);
    job.base = QStringLiteral("http://127.0.0.1:1/");
    job.pictures = 2;
    return job;
}

} // namespace

// Without an installed PostgreSQL the whole class is skipped, its SQLite rows included. A server
// that is installed but doesn't run counts as a failure.
void TestJobStore::initTestCase()
{
    m_postgres = std::make_unique<PostgresServer>();
    if (!m_postgres->isInstalled())
        QSKIP(qPrintable(m_postgres->problem()));
    QVERIFY2(m_postgres->isRunning(), qPrintable(m_postgres->problem()));
}

void TestJobStore::addDatabaseColumn()
{
    QTest::addColumn<QString>("kind");
}

std::unique_ptr<BackendDatabase> TestJobStore::database(const QString &kind)
{
    QString error;
    // The counter goes up before it is used, so the first database is jobs1 and m_databases always
    // matches the latest name.
    const QString name = QStringLiteral("jobs%1").arg(++m_databases);
    std::unique_ptr<BackendDatabase> db;
    if (kind == QLatin1String("sqlite"))
        db = SqliteBackendDatabase::open(m_dir.filePath(name + QStringLiteral(".sqlite")), &error);
    else
        db = PostgresBackendDatabase::open(m_postgres->createDatabase(name), &error);
    // QVERIFY can't be used in a function that returns a value, so the reason is only logged here
    // and the callers check the pointer.
    if (!db)
        qWarning("%s", qPrintable(error));
    return db;
}

// Four other tests call this for their own rows, so a database added here runs through them too.
void TestJobStore::waitingJobsAreTakenOnceInOrder_data()
{
    addDatabaseColumn();
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgres") << QStringLiteral("postgres");
}

// Checks order and sharing: jobs come out in the order they went in, whichever store asks, and a
// job that was handed out isn't given out again while its lease holds.
void TestJobStore::waitingJobsAreTakenOnceInOrder()
{
    QFETCH(QString, kind);
    auto db = database(kind);
    QVERIFY(db);
    JobStore a(*db, QStringLiteral("backend-a"), std::chrono::seconds(30));
    JobStore b(*db, QStringLiteral("backend-b"), std::chrono::seconds(30));
    QString error;
    QVERIFY2(a.open(false, &error), qPrintable(error));
    QVERIFY2(b.open(false, &error), qPrintable(error));
    for (const char *id : {"job-00001", "job-00002", "job-00003"})
        QCOMPARE(a.add(job(QLatin1String(id)), 10), JobStore::Added::added);
    // Positions start at 1 and count waiting jobs only. Once job-00001 is taken, the same job
    // moves from 3 to 2.
    QCOMPARE(a.find(QStringLiteral("job-00003"))->queuePosition, 3);

    // An empty list of engines means any engine.
    const auto first = b.claim({});
    QVERIFY(first);
    QCOMPARE(first->id, QStringLiteral("job-00001"));
    QCOMPARE(first->state, QStringLiteral("running"));
    QCOMPARE(first->attempts, 1);
    // What was added comes back byte for byte, binary included.
    QCOMPARE(first->startImage, job(QStringLiteral("job-00001")).startImage);
    QCOMPARE(first->request, job(QStringLiteral("job-00001")).request);
    QCOMPARE(a.find(QStringLiteral("job-00003"))->queuePosition, 2);

    QCOMPARE(a.claim({})->id, QStringLiteral("job-00002"));
    // A backend whose servers run other engines leaves the job for others.
    QVERIFY(!b.claim({QStringLiteral("stable-diffusion-512-v2-1")}));
    QCOMPARE(b.claim({QStringLiteral("stable-diffusion-512-v2-1"), QStringLiteral("stable-diffusion-v1-5")})->id,
        QStringLiteral("job-00003"));
    // Three jobs are still running at this point, but none is waiting and no lease has run out.
    QVERIFY(!a.claim({}));
    QCOMPARE(a.waiting(), 0);
}

void TestJobStore::aJobWhoseLeaseRanOutIsTakenOverAndTheOldHolderLosesIt_data()
{
    waitingJobsAreTakenOnceInOrder_data();
}

// Follows one job through two holders. The first has a lease of 300 ms and the second one of 30
// seconds, so only the first can run out during the test.
void TestJobStore::aJobWhoseLeaseRanOutIsTakenOverAndTheOldHolderLosesIt()
{
    QFETCH(QString, kind);
    auto db = database(kind);
    QVERIFY(db);
    JobStore slow(*db, QStringLiteral("slow"), std::chrono::milliseconds(300));
    JobStore other(*db, QStringLiteral("other"), std::chrono::seconds(30));
    QVERIFY(slow.open(false, nullptr));
    QCOMPARE(slow.add(job(QStringLiteral("job-leased")), 10), JobStore::Added::added);
    QVERIFY(slow.claim({}));
    // While the lease holds, nobody else gets the job; renewing keeps it.
    QCOMPARE(slow.renew(QStringLiteral("job-leased"), 0.5, 2, 2, 3.0), JobStore::Renewal::kept);
    // The job is running under a valid lease, so another store gets nothing, yet it can read the
    // progress that the holder wrote with its renewal.
    QVERIFY(!other.claim({}));
    const auto midway = other.find(QStringLiteral("job-leased"));
    QCOMPARE(midway->fraction, 0.5);
    QCOMPARE(midway->picture, 2);
    QCOMPARE(midway->secondsLeft, std::optional<double>(3.0));

    // The renewal came before this, so 450 ms are enough for a lease of 300 ms to end, with 150 ms
    // to spare.
    QTest::qWait(450);
    const auto taken = other.claim({});
    QVERIFY(taken);
    QCOMPARE(taken->id, QStringLiteral("job-leased"));
    // Attempts count claims, not failures: 1 for the slow holder, 2 after the takeover.
    QCOMPARE(taken->attempts, 2);
    // The slow holder learns it lost the job, and cannot end it.
    QCOMPARE(slow.renew(QStringLiteral("job-leased"), 0.9, 2, 2, {}), JobStore::Renewal::lost);
    QVERIFY(!slow.finish(QStringLiteral("job-leased"), QStringLiteral("finished"), "{\"from\":\"slow\"}"));
    // Only the present holder can end the job, and only once: the second finish is refused and
    // leaves state and reply as they were.
    QVERIFY(other.finish(QStringLiteral("job-leased"), QStringLiteral("finished"), "{\"from\":\"other\"}"));
    QVERIFY(!other.finish(QStringLiteral("job-leased"), QStringLiteral("failed"), "{}"));
    const auto over = slow.find(QStringLiteral("job-leased"));
    QCOMPARE(over->state, QStringLiteral("finished"));
    QCOMPARE(over->reply, QByteArray("{\"from\":\"other\"}"));
    // The last renewal that was kept reported 0.5, so a finished job doesn't simply show its last
    // progress.
    QCOMPARE(over->fraction, 1.0);
    QVERIFY(over->finishedAt > 0);
}

void TestJobStore::cancelEndsAWaitingJobAndFlagsARunningOne_data()
{
    waitingJobsAreTakenOnceInOrder_data();
}

// A waiting job has no holder, so cancel ends it on the spot. A running one belongs to a backend,
// so it is only flagged, and the holder has to end it after its next renewal.
void TestJobStore::cancelEndsAWaitingJobAndFlagsARunningOne()
{
    QFETCH(QString, kind);
    auto db = database(kind);
    QVERIFY(db);
    JobStore store(*db, QStringLiteral("runner"), std::chrono::seconds(30));
    QVERIFY(store.open(false, nullptr));
    QCOMPARE(store.add(job(QStringLiteral("job-running")), 10), JobStore::Added::added);
    QCOMPARE(store.add(job(QStringLiteral("job-waiting")), 10), JobStore::Added::added);
    // Claiming takes the older job, which leaves job-waiting in the queue for the first cancel.
    QCOMPARE(store.claim({})->id, QStringLiteral("job-running"));

    QCOMPARE(store.cancel(QStringLiteral("job-waiting"), "{\"cancelled\":1}"), JobStore::Cancelled::waiting);
    const auto waiting = store.find(QStringLiteral("job-waiting"));
    QCOMPARE(waiting->state, QStringLiteral("cancelled"));
    QCOMPARE(waiting->reply, QByteArray("{\"cancelled\":1}"));
    QVERIFY(!store.claim({}));

    // The reply passed to cancel is for jobs that end right here. This one stays in the state
    // running until its holder calls finish.
    QCOMPARE(store.cancel(QStringLiteral("job-running"), "{}"), JobStore::Cancelled::running);
    QCOMPARE(store.find(QStringLiteral("job-running"))->state, QStringLiteral("running"));
    QVERIFY(store.find(QStringLiteral("job-running"))->cancelRequested);
    QCOMPARE(store.renew(QStringLiteral("job-running"), 0.1, 1, 2, {}), JobStore::Renewal::cancelRequested);
    QVERIFY(store.finish(QStringLiteral("job-running"), QStringLiteral("cancelled"), "{}"));
    // Nothing over can be cancelled again, nor can an unknown job.
    QCOMPARE(store.cancel(QStringLiteral("job-running"), "{}"), JobStore::Cancelled::no);
    QCOMPARE(store.cancel(QStringLiteral("job-unknown"), "{}"), JobStore::Cancelled::no);
    QVERIFY(!store.find(QStringLiteral("job-unknown")));
}

void TestJobStore::theQueueRefusesDuplicatesAndOverflow_data()
{
    waitingJobsAreTakenOnceInOrder_data();
}

// The limit of 2 applies to waiting jobs, not to all jobs the store knows.
void TestJobStore::theQueueRefusesDuplicatesAndOverflow()
{
    QFETCH(QString, kind);
    auto db = database(kind);
    QVERIFY(db);
    JobStore store(*db, QStringLiteral("runner"), std::chrono::seconds(30));
    QVERIFY(store.open(false, nullptr));
    QCOMPARE(store.add(job(QStringLiteral("job-00001")), 2), JobStore::Added::added);
    // One place is still free here, so the refusal is due to the id and not to a full queue.
    QCOMPARE(store.add(job(QStringLiteral("job-00001")), 2), JobStore::Added::duplicate);
    QCOMPARE(store.add(job(QStringLiteral("job-00002")), 2), JobStore::Added::added);
    QCOMPARE(store.add(job(QStringLiteral("job-00003")), 2), JobStore::Added::full);
    // A job taken leaves room.
    QVERIFY(store.claim({}));
    QCOMPARE(store.add(job(QStringLiteral("job-00003")), 2), JobStore::Added::added);
    // job-00002 and job-00003 wait while job-00001 runs: three jobs in the store with a limit of
    // 2.
    QCOMPARE(store.waiting(), 2);
}

void TestJobStore::sweepGivesUpAndForgets_data()
{
    waitingJobsAreTakenOnceInOrder_data();
}

void TestJobStore::sweepGivesUpAndForgets()
{
    QFETCH(QString, kind);
    auto db = database(kind);
    QVERIFY(db);
    // Two attempts at most, and leases that run out at once: a job that kills its backend every
    // time is given up after its second attempt instead of going round for ever.
    JobStore store(*db, QStringLiteral("runner"), std::chrono::milliseconds(1), 2);
    QVERIFY(store.open(false, nullptr));
    QCOMPARE(store.add(job(QStringLiteral("job-poison")), 10), JobStore::Added::added);
    QVERIFY(store.claim({}));
    // Far longer than the lease of 1 ms, so the next claim finds the job abandoned.
    QTest::qWait(20);
    QVERIFY(store.claim({}));
    QTest::qWait(20);
    // The lease is over again, but both attempts are used up, so claim passes the job by. It takes
    // the sweep to mark it as failed and give it a reply.
    QVERIFY(!store.claim({}));
    store.sweep(std::chrono::hours(1), "{\"gave\":\"up\"}", "{}");
    auto poison = store.find(QStringLiteral("job-poison"));
    QCOMPARE(poison->state, QStringLiteral("failed"));
    QCOMPARE(poison->reply, QByteArray("{\"gave\":\"up\"}"));

    // Kept for as long as asked, then forgotten.
    QTest::qWait(20);
    store.sweep(std::chrono::hours(1), "{}", "{}");
    QVERIFY(store.find(QStringLiteral("job-poison")));
    // The job ended more than 20 ms ago, which is past the 5 ms asked for now; an hour in the
    // sweep before kept it.
    store.sweep(std::chrono::milliseconds(5), "{}", "{}");
    QVERIFY(!store.find(QStringLiteral("job-poison")));
}

// Plays a crash and a restart on one SQLite file. The lease lasts an hour, so the job can't come
// back by running out: it is open with true, for a store that has the database to itself, that
// makes it available at once.
void TestJobStore::aSoleUserRunsLeftJobsAgainAtOnce()
{
    const QString path = m_dir.filePath(QStringLiteral("sole.sqlite"));
    {
        auto db = SqliteBackendDatabase::open(path, nullptr);
        QVERIFY(db);
        JobStore crashed(*db, QStringLiteral("crashed"), std::chrono::hours(1));
        QVERIFY(crashed.open(true, nullptr));
        QCOMPARE(crashed.add(job(QStringLiteral("job-left-running")), 10), JobStore::Added::added);
        QVERIFY(crashed.claim({}));
        // While one backend has the folder, a second one is turned away.
        QString error;
        QVERIFY(!SqliteBackendDatabase::open(path, &error));
        QVERIFY2(error.contains(QLatin1String("Another backend")), qPrintable(error));
    }
    auto db = SqliteBackendDatabase::open(path, nullptr);
    QVERIFY(db);
    JobStore restarted(*db, QStringLiteral("restarted"), std::chrono::hours(1));
    QVERIFY(restarted.open(true, nullptr));
    const auto again = restarted.claim({});
    QVERIFY(again);
    QCOMPARE(again->id, QStringLiteral("job-left-running"));
    // The run that was cut short still counts as an attempt, so a job that keeps bringing its
    // backend down can reach the limit.
    QCOMPARE(again->attempts, 2);
}

// Looks for two takers getting the same job when they claim at the same moment. It runs on
// PostgreSQL only, as a SQLite file admits one backend at a time.
void TestJobStore::manyTakersTakeEachJobOnce()
{
    auto db = database(QStringLiteral("postgres"));
    QVERIFY(db);
    JobStore filler(*db, QStringLiteral("filler"), std::chrono::seconds(30));
    QVERIFY(filler.open(false, nullptr));
    // Also passed as the queue's limit, so all 60 jobs fit and none is refused as full.
    constexpr int jobs = 60;
    for (int i = 0; i < jobs; ++i)
        QCOMPARE(filler.add(job(QStringLiteral("job-%1").arg(i, 5, 10, QLatin1Char('0'))), jobs), JobStore::Added::added);
    // Six takers, each on its own connections, take at the same time.
    std::vector<QStringList> taken(6);
    std::vector<std::thread> takers;
    // The vector has its full size before the threads start and each thread appends to its own
    // list, so no lock is needed. The index is captured by value because the loop goes on changing
    // it.
    for (size_t t = 0; t < taken.size(); ++t) {
        takers.emplace_back([&, t] {
            QString error;
            auto own = PostgresBackendDatabase::open(m_postgres->address(QStringLiteral("jobs%1").arg(m_databases)), &error);
            JobStore store(*own, QStringLiteral("taker-%1").arg(t), std::chrono::seconds(30));
            while (const auto claimed = store.claim({}))
                taken[t].append(claimed->id);
        });
    }
    // The lists may be read only after all threads have ended.
    for (std::thread &taker : takers)
        taker.join();
    QStringList all;
    for (const QStringList &ids : taken)
        all += ids;
    // Two checks with the same number: 60 ids in all means none was lost or handed out in
    // addition, and 60 after removing duplicates means none was taken twice.
    QCOMPARE(all.size(), jobs);
    all.removeDuplicates();
    QCOMPARE(all.size(), jobs);
}

QTEST_GUILESS_MAIN(TestJobStore)
#include "tst_JobStore.moc"
