#include "BackendTestClient.h"
#include "FakeDiffusionServer.h"
#include "PostgresServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>

// The brisma-backend executable killed with SIGKILL in the middle of a job: started again on its
// data folder, or replaced by another backend on the same PostgreSQL once the dead one's lease ran
// out, the job is made again and finishes once, and its result is fetched by id. The diffusion
// server is a slow fake in this process; the backends are child processes.
class TestBackendCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void restartRunsWaitingAndInterruptedJobs();
    void anotherBackendTakesOverWhenTheLeaseRunsOut();

private:
    // Starts brisma-backend with these arguments on a free port; its address, or an empty URL.
    QUrl startBackend(const QStringList &arguments);
    void kill(QProcess &backend);

    std::unique_ptr<PostgresServer> m_postgres;
    std::vector<std::unique_ptr<QProcess>> m_backends;
    QString m_program;
};

namespace {

bool eventually(const std::function<bool()> &done, int seconds = 15)
{
    for (int i = 0; i < seconds * 100; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

QJsonObject json(const httplib::Result &result)
{
    return result ? BackendTestClient::json(result).object() : QJsonObject();
}

httplib::Result submitAsync(const QUrl &backend, const QString &prompt, const std::string &id)
{
    BackendTestClient client(backend);
    httplib::Headers headers {{"X-Generation-Id", id}, {"Prefer", "respond-async"}};
    return client.http().Post("/generate/v2/prompt", headers,
        BackendTestClient::form(BackendTestClient::generation(prompt, 64, 64, 1, 7)));
}

int status(const QUrl &backend, const std::string &id)
{
    const auto result = BackendTestClient(backend).http().Get(("/generate/v2/result/" + id).c_str());
    return result ? result->status : 0;
}

int storedPictures(const QString &dataDir)
{
    return int(QDir(dataDir + QStringLiteral("/images")).entryList({QStringLiteral("*.png")}).size());
}

} // namespace

void TestBackendCrash::initTestCase()
{
    m_program = QCoreApplication::applicationDirPath() + QStringLiteral("/../backend/brisma-backend");
    QVERIFY2(QFile::exists(m_program), qPrintable(QStringLiteral("build brisma-backend first: ") + m_program));
}

void TestBackendCrash::cleanup()
{
    for (const auto &backend : m_backends) {
        if (backend->state() != QProcess::NotRunning)
            kill(*backend);
    }
    m_backends.clear();
}

QUrl TestBackendCrash::startBackend(const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(m_program, QStringList {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--quiet")} + arguments);
    if (!process->waitForStarted(10'000))
        return {};
    // It says where it listens on its standard error.
    static const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+/)"));
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20'000) {
        process->waitForReadyRead(200);
        said += process->readAllStandardError();
        const auto match = listening.match(QString::fromUtf8(said));
        if (match.hasMatch()) {
            m_backends.push_back(std::move(process));
            return QUrl(match.captured(1));
        }
        if (process->state() == QProcess::NotRunning)
            break;
    }
    qWarning("brisma-backend did not start: %s", said.constData());
    process->kill();
    process->waitForFinished();
    return {};
}

void TestBackendCrash::kill(QProcess &backend)
{
    ::kill(pid_t(backend.processId()), SIGKILL);
    backend.waitForFinished(10'000);
}

void TestBackendCrash::restartRunsWaitingAndInterruptedJobs()
{
    FakeDiffusionServer upstream;
    upstream.setPace(20, 40); // 0.8 s a picture
    QTemporaryDir data;
    const QStringList arguments {QStringLiteral("--data-dir"), data.path(), QStringLiteral("--diffusion-server"),
        upstream.url().toString()};
    const QUrl first = startBackend(arguments);
    QVERIFY(!first.isEmpty());
    QCOMPARE(submitAsync(first, QStringLiteral("interrupted"), "job-interrupted")->status, 202);
    QCOMPARE(submitAsync(first, QStringLiteral("waiting"), "job-waiting")->status, 202);
    QVERIFY(upstream.waitForStep(0, 3));
    QCOMPARE(BackendTestClient(first).progress("job-waiting").value(QStringLiteral("state")).toString(),
        QStringLiteral("queued"));

    kill(*m_backends.back());
    const QUrl second = startBackend(arguments);
    QVERIFY(!second.isEmpty());
    for (const std::string id : {"job-interrupted", "job-waiting"}) {
        QVERIFY2(eventually([&] { return status(second, id) == 200; }), id.c_str());
        const QJsonObject reply = json(BackendTestClient(second).http().Get(("/generate/v2/result/" + id).c_str()));
        QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(true));
        const QString url = reply.value(QStringLiteral("images")).toArray().first().toObject().value(QStringLiteral("url")).toString();
        QCOMPARE(BackendTestClient(second).fetch(url)->status, 200);
    }
    // The interrupted job was sent again (the dead backend's request went on until the server was
    // done with it); the waiting one once. Each finished once: one picture apiece is stored.
    QCOMPARE(upstream.prompts(),
        (QStringList {QStringLiteral("interrupted"), QStringLiteral("interrupted"), QStringLiteral("waiting")}));
    QCOMPARE(storedPictures(data.path()), 2);
}

void TestBackendCrash::anotherBackendTakesOverWhenTheLeaseRunsOut()
{
    m_postgres = std::make_unique<PostgresServer>();
    if (!m_postgres->isInstalled())
        QSKIP(qPrintable(m_postgres->problem()));
    QVERIFY2(m_postgres->isRunning(), qPrintable(m_postgres->problem()));
    const QString database = m_postgres->createDatabase(QStringLiteral("crash"));
    QVERIFY(!database.isEmpty());

    FakeDiffusionServer dying;
    FakeDiffusionServer taking;
    dying.setPace(50, 40); // two seconds a picture: it is killed long before
    taking.setPace(2, 20);
    QTemporaryDir shared;
    constexpr int leaseSeconds = 2;
    auto arguments = [&](const FakeDiffusionServer &server) {
        return QStringList {QStringLiteral("--data-dir"), shared.path(), QStringLiteral("--database"), database,
            QStringLiteral("--job-lease"), QString::number(leaseSeconds), QStringLiteral("--diffusion-server"),
            server.url().toString()};
    };
    const QUrl first = startBackend(arguments(dying));
    QVERIFY(!first.isEmpty());
    QCOMPARE(submitAsync(first, QStringLiteral("taken over"), "job-taken-over")->status, 202);
    QVERIFY(dying.waitForStep(0, 2));
    // The second backend comes up while the first still holds the job: it must leave it alone.
    const QUrl second = startBackend(arguments(taking));
    QVERIFY(!second.isEmpty());
    QTest::qWait(1500);
    QCOMPARE(taking.requests(), 0);

    QElapsedTimer sinceKill;
    kill(*m_backends.front());
    sinceKill.start();
    QVERIFY(taking.waitForRequests(1));
    const qint64 takenAfter = sinceKill.elapsed();
    // Not before the lease ran out (it was renewed at most a second before the kill).
    QVERIFY2(takenAfter >= (leaseSeconds - 1) * 1000 - 100, qPrintable(QString::number(takenAfter)));
    QVERIFY(eventually([&] { return status(second, "job-taken-over") == 200; }));
    const QJsonObject reply = json(BackendTestClient(second).http().Get("/generate/v2/result/job-taken-over"));
    QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(true));
    QCOMPARE(taking.prompts(), QStringList {QStringLiteral("taken over")});
    QCOMPARE(dying.prompts(), QStringList {QStringLiteral("taken over")});
    QCOMPARE(storedPictures(shared.path()), 1);
}

QTEST_GUILESS_MAIN(TestBackendCrash)
#include "tst_BackendCrash.moc"
