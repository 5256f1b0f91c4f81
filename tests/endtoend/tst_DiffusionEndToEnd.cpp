/*
 * Sends generations over HTTP from the view model, or from a child process, through a backend to a
 * fake diffusion server, and checks pictures, progress, refusals and cancelling. Each test first
 * calls startBackend(), which picks a port and makes it the current deployment, and only then
 * starts a generation. Results come back through the Outcomes delegate, which the tests wait on
 * while the event loop runs. Timeouts, progress intervals, preferences and the deployment are
 * process-wide, so init() and cleanup() bracket each test.
 */
#include "backend/FakeDiffusionServer.h"
#include "cli/CommandLine.h"
#include "core/api/APIManager.h"
#include "core/viewmodel/AIArtGeneratorDelegate.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "core/viewmodel/GenerationRun.h"
#include "platform/DeploymentConfig.h"
#include "platform/HttpSession.h"
#include "platform/PreferencesStore.h"
#include "server/BackendServer.h"
#include "store/DBManager.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace {

// What a create screen would be told.
class Outcomes : public QObject, public AIArtGeneratorDelegate
{
    Q_OBJECT

public:
    QStringList failures;
    std::optional<CutOutModel> finished;
    // Counted rather than flagged, so a cancellation reported twice would be noticed.
    int cancelled = 0;

    // True after any of the three outcomes, so a wait on it also stops at a failure instead of
    // running into its time limit.
    bool ended() const { return finished || !failures.isEmpty() || cancelled > 0; }

    void generationFailed(const QString &message) override { failures << message; }
    void generationFinished(const CutOutModel &reply) override { finished = reply; }
    void generationCancelled() override { ++cancelled; }
};

} // namespace

// The application's workflow and `brisma create` against the reference backend, in front of a
// fake diffusion server whose generations outlast the client's patience, in test time.
class TestDiffusionEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void generationLongerThanTheIdleTimeoutArrives_data();
    void generationLongerThanTheIdleTimeoutArrives();
    void progressReachesTheViewModelInOrder();
    void cancelMidwayInterruptsTheServerAndStoresNothing();
    void unmappedEngineIsRefusedToTheUser();
    void createShowsProgressAndStopsOnCtrlC();

private:
    bool startBackend(BackendConfig config);
    // The model keeps the address of outcomes, which therefore has to outlive it. The tests
    // declare outcomes first, so it is destroyed last.
    std::unique_ptr<AIArtGeneratorViewModel> viewModel(Outcomes &outcomes, int images = 1);
    int storedPictures() const;

    std::unique_ptr<FakeDiffusionServer> m_upstream;
    std::unique_ptr<QTemporaryDir> m_backendDir;
    std::unique_ptr<BackendServer> m_backend;
    std::unique_ptr<QTemporaryDir> m_dataDir;
};

// Runs before each test and each data row, giving every one new directories and a new fake server.
// The fake server must exist before startBackend(), which reads its address.
void TestDiffusionEndToEnd::init()
{
    m_upstream = std::make_unique<FakeDiffusionServer>();
    m_backendDir = std::make_unique<QTemporaryDir>();
    m_dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataDir->isValid());
    // Preferences go to a file in the temporary directory, so a run leaves the user's own settings
    // alone.
    PreferencesStore::setStandard(
        std::make_shared<PreferencesStore>(m_dataDir->filePath(QStringLiteral("Preferences.plist"))));
    GenerationRun::setProgressInterval(20);
}

// Runs after a failed test too. The backend stops before the fake server it talks to goes away,
// and the database is closed before its directory is deleted.
void TestDiffusionEndToEnd::cleanup()
{
    // The session manager is shared, so the 300 ms set by one test would otherwise cut off
    // requests in the next.
    APIManager::shared().sessionManager().setIdleTimeout(HttpSession::idleTimeoutMilliseconds);
    GenerationRun::setProgressInterval(1000);
    // Still null when a test ended before creating a backend.
    if (m_backend)
        m_backend->stop();
    m_backend.reset();
    m_upstream.reset();
    DBManager::shared().closeLocalDB();
    PreferencesStore::setStandard(nullptr);
    m_dataDir.reset();
}

// Takes the configuration by value: a caller sets what its test is about, and the port, directory,
// upstream and progress interval are overwritten here. Returns false with a warning if the server
// does not start.
bool TestDiffusionEndToEnd::startBackend(BackendConfig config)
{
    // Port 0 lets the system choose a free port, so the address can only be asked for after
    // start().
    config.port = 0;
    config.dataDir = m_backendDir->path();
    config.diffusionServers = {m_upstream->url()};
    config.progressIntervalMilliseconds = 10;
    m_backend = std::make_unique<BackendServer>(config);
    if (!m_backend->start()) {
        qWarning("%s", qPrintable(m_backend->errorString()));
        return false;
    }
    DeploymentConfig deployment;
    deployment.backendBaseUrl = m_backend->baseUrl();
    deployment.dataDir = m_dataDir->path();
    DeploymentConfig::setCurrent(deployment);
    return true;
}

std::unique_ptr<AIArtGeneratorViewModel> TestDiffusionEndToEnd::viewModel(Outcomes &outcomes, int images)
{
    auto model = std::make_unique<AIArtGeneratorViewModel>();
    model->delegate = &outcomes;
    model->promtText = QStringLiteral("a lighthouse at night");
    model->stabilityAIData.numberOfImages = images;
    return model;
}

// Counts the picture files in the backend's own directory. A folder that does not exist lists
// nothing and gives 0.
int TestDiffusionEndToEnd::storedPictures() const
{
    return int(
        QDir(m_backendDir->filePath(QStringLiteral("images"))).entryList({QStringLiteral("*.png")}).size());
}

void TestDiffusionEndToEnd::generationLongerThanTheIdleTimeoutArrives_data()
{
    QTest::addColumn<int>("heartbeatMilliseconds");
    QTest::addColumn<bool>("arrives");
    // The client gives up after 300 ms without a byte; the pictures take about 700 ms.
    QTest::newRow("heartbeats") << 50 << true;
    // The first heartbeat would be due after 60 seconds, long after the client has given up.
    QTest::newRow("silence") << 60000 << false;
}

void TestDiffusionEndToEnd::generationLongerThanTheIdleTimeoutArrives()
{
    QFETCH(int, heartbeatMilliseconds);
    QFETCH(bool, arrives);
    BackendConfig config;
    config.heartbeatMilliseconds = heartbeatMilliseconds;
    QVERIFY(startBackend(config));
    APIManager::shared().sessionManager().setIdleTimeout(300);
    // Seven steps of 50 ms make 350 ms a picture, so the two pictures take about 700 ms.
    m_upstream->setPace(7, 50);

    Outcomes outcomes;
    auto model = viewModel(outcomes, 2);
    model->generate();
    QTRY_VERIFY_WITH_TIMEOUT(outcomes.ended(), 10000);
    if (!arrives) {
        QCOMPARE(outcomes.failures, QStringList {QStringLiteral("The request timed out.")});
        return;
    }
    QVERIFY2(outcomes.failures.isEmpty(), qPrintable(outcomes.failures.join(u'\n')));
    QVERIFY(outcomes.finished);
    // A reply without a list counts as 0 pictures here instead of dereferencing an empty optional.
    QCOMPARE(outcomes.finished->images.value_or(QList<StabilityImages>()).size(), 2);
}

void TestDiffusionEndToEnd::progressReachesTheViewModelInOrder()
{
    QVERIFY(startBackend(BackendConfig()));
    m_upstream->setPace(6, 40);
    // Another client's generation runs first, so this one waits in the queue.
    std::optional<httplib::Result> other;
    // Post() blocks until its generation is done, so it needs a thread of its own. That thread
    // writes the result, which is read only after join(), so no lock is needed.
    std::thread ahead([&] {
        httplib::Client client("127.0.0.1", m_backend->port());
        httplib::MultipartFormDataItems form {{"prompt", "a barn", "", ""},
            {"engine", "stable-diffusion-v1-5", "", ""}, {"height", "64", "", ""}, {"width", "64", "", ""},
            {"steps", "30", "", ""}, {"samples", "1", "", ""}, {"cfg_scale", "7", "", ""},
            {"sampler", "Automatic", "", ""}, {"seed", "1", "", ""}};
        other.emplace(client.Post("/generate/v2/prompt", form));
    });
    // Without this wait the view model's request could reach the backend first and would never be
    // queued.
    QVERIFY(m_upstream->waitForRequests(1));

    Outcomes outcomes;
    auto model = viewModel(outcomes, 3);
    // Connected before generate(), so that the first report, the queued one, is not missed.
    QSignalSpy progressed(model.get(), &AIArtGeneratorViewModel::generationProgressed);
    model->generate();
    QTRY_VERIFY_WITH_TIMEOUT(outcomes.ended(), 10000);
    ahead.join();
    QVERIFY(outcomes.finished);
    // Three steps in this order: the thread stored a result, the request got an answer, and the
    // answer was a success.
    QVERIFY(other && *other && (*other)->status == 200);

    QList<GenerationProgress> seen;
    for (const QList<QVariant> &arguments : std::as_const(progressed))
        seen.append(arguments.first().value<GenerationProgress>());
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.first().state, GenerationProgress::State::queued);
    QCOMPARE(seen.first().queuePosition, 1);
    GenerationProgress previous = seen.first();
    bool reachedLastPicture = false;
    for (const GenerationProgress &progress : std::as_const(seen)) {
        // Never back into the queue, never backwards in pictures or fraction.
        QVERIFY(!(previous.state == GenerationProgress::State::running
            && progress.state == GenerationProgress::State::queued));
        // Picture and fraction are compared only for running reports. Equal values are allowed,
        // since several reports can fall within one step.
        if (progress.state == GenerationProgress::State::running) {
            QCOMPARE(progress.pictures, 3);
            QVERIFY(progress.picture >= previous.picture);
            QVERIFY(progress.fraction >= previous.fraction);
            // A picture takes 6 times 40 ms, or 240 ms, which leaves room for several reports at
            // an interval of 20 ms.
            reachedLastPicture = reachedLastPicture || progress.picture == 3;
        }
        previous = progress;
    }
    // Keeps the test from passing on queued reports alone, for which the loop checks very little.
    QVERIFY(reachedLastPicture);
}

void TestDiffusionEndToEnd::cancelMidwayInterruptsTheServerAndStoresNothing()
{
    BackendConfig config;
    config.heartbeatMilliseconds = 50;
    QVERIFY(startBackend(config));
    m_upstream->setPace(100, 40); // four seconds a picture

    Outcomes outcomes;
    auto model = viewModel(outcomes, 2);
    QSignalSpy progressed(model.get(), &AIArtGeneratorViewModel::generationProgressed);
    model->generate();
    // Waits for a running report, so the cancel hits a picture being made and not a request still
    // in the queue.
    QTRY_VERIFY_WITH_TIMEOUT(!progressed.isEmpty()
            && progressed.last().first().value<GenerationProgress>().state
                == GenerationProgress::State::running,
        10000);
    model->cancelGeneration();
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.cancelled, 1, 5000);
    // The delegate may hear of the cancellation before the run is released, so a run that is still
    // there must at least be marked as cancelling.
    QVERIFY(!model->currentGeneration() || model->currentGeneration()->isCancelling());
    // Waits for the job to end before looking at the files; an earlier count of 0 could just mean
    // that nothing had been written yet.
    QTRY_COMPARE_WITH_TIMEOUT(m_upstream->finishedJobs(), 1, 5000);
    QCOMPARE(m_upstream->interrupts(), 1);
    QCOMPARE(storedPictures(), 0);
    // Nothing else is reported, and what the user wrote stays.
    QTest::qWait(200);
    // The wait above kept the event loop running, so a late callback would have been delivered by
    // now.
    QVERIFY(outcomes.failures.isEmpty());
    QVERIFY(!outcomes.finished);
    QCOMPARE(model->promtText, QStringLiteral("a lighthouse at night"));
}

void TestDiffusionEndToEnd::unmappedEngineIsRefusedToTheUser()
{
    QString problem;
    BackendConfig config;
    // Only one engine is mapped, and the model below asks for another.
    config.engineMap = EngineMap::fromJson(R"({"stable-diffusion-v1-5": "v15.safetensors"})", &problem);
    QVERIFY(startBackend(config));

    Outcomes outcomes;
    auto model = viewModel(outcomes);
    model->stabilityAIData.inferenceEngineModel = AIArtDataModel::AIStabileEngine::diffusion_512_v2_1;
    // Taken once the backend is up, so requests made while it started do not count.
    const int before = m_upstream->requests();
    model->generate();
    QTRY_VERIFY_WITH_TIMEOUT(outcomes.ended(), 10000);
    QCOMPARE(outcomes.failures.size(), 1);
    QVERIFY2(outcomes.failures.first().contains(QLatin1String("stable-diffusion-512-v2-1")),
        qPrintable(outcomes.failures.first()));
    // An unchanged count shows that the backend refused by itself, without asking the diffusion
    // server.
    QCOMPARE(m_upstream->requests(), before);
}

void TestDiffusionEndToEnd::createShowsProgressAndStopsOnCtrlC()
{
    BackendConfig config;
    config.heartbeatMilliseconds = 100;
    QVERIFY(startBackend(config));
    m_upstream->setPace(100, 50); // five seconds a picture

    // Standard error on a terminal, as when a person runs it.
    int terminal = -1;
    int terminalSide = -1;
    QVERIFY(::openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr) == 0);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child is a separate process and does not see the deployment set by startBackend(), so
    // the address is passed in its environment.
    environment.insert(QStringLiteral("BRISMA_BACKEND_URL"), m_backend->baseUrl().toString());
    child.setProcessEnvironment(environment);
    // Runs in the child before the new program starts. Only standard error moves to the terminal;
    // standard output stays a pipe and can be checked on its own.
    child.setChildProcessModifier([terminalSide] { ::dup2(terminalSide, STDERR_FILENO); });
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--run-brisma"), QStringLiteral("--data-dir"), m_dataDir->path(),
            QStringLiteral("create"), QStringLiteral("a harbour at dawn"), QStringLiteral("--images"),
            QStringLiteral("2")});
    // The parent closes its copy of the terminal side only after the start, because the child
    // still needs the descriptor for dup2().
    QVERIFY(child.waitForStarted());
    ::close(terminalSide);

    QByteArray screen;
    // Makes one wait and one read of at most 512 bytes, so callers loop. A timeout, an end of file
    // or a read error adds nothing to the screen text.
    auto readTerminal = [&](int waitMilliseconds) {
        pollfd watch {terminal, POLLIN, 0};
        if (::poll(&watch, 1, waitMilliseconds) > 0) {
            char buffer[512];
            const ssize_t got = ::read(terminal, buffer, sizeof buffer);
            if (got > 0)
                screen.append(buffer, got);
        }
    };
    // Up to 200 waits of 50 ms, about ten seconds, ending as soon as the text appears.
    for (int i = 0; i < 200 && !screen.contains("Picture 1 of 2"); ++i)
        readTerminal(50);
    QVERIFY2(screen.contains("Picture 1 of 2"), screen.constData());
    // The line rewrites itself rather than scrolling.
    QVERIFY(screen.contains('\r'));

    // The signal goes straight to the child's process id, so the terminal need not be its
    // controlling one.
    QCOMPARE(::kill(pid_t(child.processId()), SIGINT), 0);
    QVERIFY(child.waitForFinished(10000));
    // Collects what the child wrote just before it ended; the text stays readable on this side
    // until it is closed.
    for (int i = 0; i < 20; ++i)
        readTerminal(20);
    ::close(terminal);
    // A normal exit means the child handled the signal and ended by itself. 130 is the shell
    // convention of 128 plus the signal number, 2 for SIGINT.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 130);
    QVERIFY2(screen.contains("Cancelled"), screen.constData());
    // A cancelled run prints no result that a script could take for a finished one.
    QCOMPARE(child.readAllStandardOutput(), QByteArray());

    QTRY_COMPARE_WITH_TIMEOUT(m_upstream->interrupts(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_upstream->finishedJobs(), 1, 5000);
    QCOMPARE(storedPictures(), 0);
    // No project, and the prompt is in the history as for any other run.
    QProcess projects;
    // Same environment and data directory as the first child, so this one sees what the cancelled
    // run left behind.
    projects.setProcessEnvironment(environment);
    projects.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--run-brisma"), QStringLiteral("--data-dir"), m_dataDir->path(),
            QStringLiteral("projects"), QStringLiteral("--json")});
    QVERIFY(projects.waitForFinished(10000));
    QCOMPARE(QJsonDocument::fromJson(projects.readAllStandardOutput()).array().size(), 0);
}

// The test runs `brisma` commands as children of itself, so no other program is needed.
int main(int argc, char *argv[])
{
    // Decided before any application object is made, as the command line takes over the whole
    // process. Shifting by one puts the flag in the place of the program name: "test --run-brisma
    // create" is seen as "--run-brisma create".
    if (argc > 1 && qstrcmp(argv[1], "--run-brisma") == 0)
        return runCommandLine(argc - 1, argv + 1);
    QCoreApplication app(argc, argv);
    TestDiffusionEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DiffusionEndToEnd.moc"
