/*
 * Runs the shared GenerationQueue against a scripted HTTP server and a local object store, and
 * checks the unfinished jobs, the stored projects and the job list as a job moves on. Jobs enter
 * in two ways: resumeUnfinished() takes up records left in the store, and submit() sends a new
 * request with a delegate that waits for it. Either way the result path is asked until the job
 * ends. Replies are scripted per path before the queue starts, and the QTRY macros run the event
 * loop until the expected state is reached.
 */
#include "cli/WorkflowFixture.h"
#include "core/viewmodel/QueuedGeneration.h"
#include "core/viewmodel/QueuedGenerationText.h"
#include "core/viewmodel/GenerationQueue.h"
#include "core/viewmodel/GenerationRun.h"
#include "store/DBManager.h"
#include "store/ObjectStore.h"
#include "store/UnfinishedJobStore.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

// Lets QTest carry a ScriptedReply in a data column; addColumn and QFETCH need the type known to
// QMetaType.
Q_DECLARE_METATYPE(ScriptedReply)

namespace {

const QString keptId = QStringLiteral("0c5a8e4e-5b0f-4a47-9d1e-3f1f0c2a7b11");
const GenerationJobRecord keptJob {
    keptId, QStringLiteral("a lighthouse at night"), QStringLiteral("a lighthouse at night. oil painting")};

QString resultPath(const QString &id)
{
    return QStringLiteral("/generate/v2/result/") + id;
}

// Builds the 202 answer for a job that is not over yet. The queue position, progress, picture
// count and time left are fixed, and the status texts expected below follow from them. The state
// is pasted in unescaped, so it must be a plain word.
ScriptedReply progressReply(const QByteArray &state, int picture = 0)
{
    return ScriptedReply::json(R"({"success":true,"state":")" + state + R"(","progress":0.25,"pictures":2,"picture":)"
        + QByteArray::number(picture) + R"(,"queuePosition":2,"secondsLeft":30})", 202);
}

QList<PromptStabilityData> storedProjects()
{
    // With no open database the list is empty, so a count of 0 alone does not show that the store
    // was there; init() checks that first.
    ObjectStore *store = DBManager::shared().localDB();
    return store ? store->allPromptStabilityData() : QList<PromptStabilityData>();
}

} // namespace

// The jobs queue without a screen: what is kept before the backend hears of a job, how a job of
// an earlier run ends as the backend tells, and what a job that goes on in the background keeps.
class tst_GenerationQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The interval belongs to the class, not to one run, so the old value is remembered here
        // and put back after the last test.
        m_interval = GenerationRun::progressInterval();
        GenerationRun::setProgressInterval(20);
    }
    void cleanupTestCase() { GenerationRun::setProgressInterval(m_interval); }
    void init()
    {
        m_fixture = std::make_unique<WorkflowFixture>();
        QVERIFY(m_fixture->isValid());
        DBManager::shared().configureLocalDB();
        QVERIFY(DBManager::shared().localDB());
    }
    void cleanup()
    {
        // The queue is one object for the whole process, so its jobs are dropped here or the next
        // test would count them. This happens while the server still exists, before the fixture is
        // destroyed.
        GenerationQueue::shared().forgetAll();
        m_fixture->server().releaseHeldReplies();
        m_fixture.reset();
    }

    void aJobOfAnEarlierRunEndsAsTheBackendTells_data();
    void aJobOfAnEarlierRunEndsAsTheBackendTells();
    void aJobStillOnItsWayIsFollowedUntilItEnds();
    void theJobIsKeptBeforeTheBackendHearsOfIt();
    void aJobLetGoKeepsItsOwnResult();
    void anEndedJobIsNotAskedAboutAgain();

private:
    std::unique_ptr<WorkflowFixture> m_fixture;
    int m_interval = 0;
};

void tst_GenerationQueue::aJobOfAnEarlierRunEndsAsTheBackendTells_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("reason");

    QTest::newRow("finished while the application was closed")
        << WorkflowFixture::successReply(2) << int(QueuedGeneration::State::finished) << QString();
    QTest::newRow("failed at the backend, with its reason")
        << ScriptedReply::json(R"({"success":false,"error":"The engine x is not set up on this server."})")
        << int(QueuedGeneration::State::failed) << QStringLiteral("The engine x is not set up on this server.");
    // The backend's own 404 text is replaced by unknownJobText(), unlike the failure above, whose
    // error text is passed on word for word.
    QTest::newRow("unknown to the backend")
        << ScriptedReply::json(R"({"success":false,"error":"No generation with this id is known here (any more)."})", 404)
        << int(QueuedGeneration::State::failed) << GenerationRun::unknownJobText();
}

void tst_GenerationQueue::aJobOfAnEarlierRunEndsAsTheBackendTells()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, state);
    QFETCH(QString, reason);
    // The record is written straight to the store, as if a run before this one had left it. The
    // reply must be queued before resumeUnfinished() asks for it.
    QVERIFY(UnfinishedJobStore::add(keptJob));
    m_fixture->server().enqueue(resultPath(keptId), reply);

    GenerationQueue &queue = GenerationQueue::shared();
    QSignalSpy ended(&queue, &GenerationQueue::jobEnded);
    queue.resumeUnfinished();
    QCOMPARE(queue.jobs().size(), 1);
    QCOMPARE(queue.unfinishedCount(), 1);
    QTRY_COMPARE(ended.count(), 1);

    QueuedGeneration *job = queue.jobs().constFirst();
    QCOMPARE(int(job->state()), state);
    QCOMPARE(job->failureReason(), reason);
    QCOMPARE(queue.unfinishedCount(), 0);
    const bool finished = state == int(QueuedGeneration::State::finished);
    QCOMPARE(ended.at(0).at(1).toBool(), finished);
    const QList<PromptStabilityData> projects = storedProjects();
    // A failed job leaves no project behind; a finished one leaves exactly one, and the job
    // carries its id.
    QCOMPARE(projects.size(), finished ? 1 : 0);
    if (finished) {
        // Kept with the prompt the user wrote and the style's words, not the wire's form.
        QCOMPARE(projects.constFirst().propmt, std::optional<QString>(keptJob.projectPrompt));
        QCOMPARE(job->projectId(), std::optional<QUuid>(projects.constFirst()._id));
        QCOMPARE(projects.constFirst().resultImages.size(), 2);
    } else {
        QCOMPARE(QueuedGenerationText::status(*job), QStringLiteral("Failed: ") + reason);
    }
    // Settled either way: the next start does not ask again.
    QVERIFY(UnfinishedJobStore::all().isEmpty());
}

void tst_GenerationQueue::aJobStillOnItsWayIsFollowedUntilItEnds()
{
    QVERIFY(UnfinishedJobStore::add(keptJob));
    ScriptedHttpServer &server = m_fixture->server();
    // Replies for one path are given out in the order queued, so this is the course of four polls:
    // queued, 503, running, finished.
    server.enqueue(resultPath(keptId), progressReply("queued"));
    // A backend that restarts meanwhile: the job is asked about again, not given up.
    server.enqueue(resultPath(keptId), ScriptedReply::json(R"({"success":false,"error":"busy"})", 503));
    server.enqueue(resultPath(keptId), progressReply("running", 1));
    server.enqueue(resultPath(keptId), WorkflowFixture::successReply(1));

    GenerationQueue &queue = GenerationQueue::shared();
    QStringList seen;
    // Declared after seen, so it is destroyed first and the lambda cannot run with a dangling
    // reference to the list; the queue itself outlives the test.
    QObject watching; // the connection ends with this test
    // The text is taken at each signal, since a job tells its current state and the earlier ones
    // could not be read afterwards.
    connect(&queue, &GenerationQueue::jobChanged, &watching,
        [&seen](QueuedGeneration *job) { seen.append(QueuedGenerationText::status(*job)); });
    QSignalSpy ended(&queue, &GenerationQueue::jobEnded);
    queue.resumeUnfinished();
    QTRY_COMPARE(ended.count(), 1);

    QCOMPARE(int(queue.jobs().constFirst()->state()), int(QueuedGeneration::State::finished));
    QVERIFY2(seen.contains(QStringLiteral("Waiting · Place 2 in the queue · about 30 s left")), qPrintable(seen.join('\n')));
    QVERIFY2(seen.contains(QStringLiteral("Waiting · The backend does not answer now; asking again")),
        qPrintable(seen.join('\n')));
    QVERIFY2(seen.contains(QStringLiteral("Running · Picture 1 of 2 · 25% · about 30 s left")), qPrintable(seen.join('\n')));
    QCOMPARE(storedProjects().size(), 1);
    QVERIFY(UnfinishedJobStore::all().isEmpty());
}

void tst_GenerationQueue::theJobIsKeptBeforeTheBackendHearsOfIt()
{
    ScriptedHttpServer &server = m_fixture->server();
    // This backend names its jobs itself: the kept entry follows the name it gives.
    const QString named = QStringLiteral("backend-named-0001");
    // Held back so that the store can be looked at after the request has arrived but before the
    // backend has answered.
    server.enqueue(QStringLiteral("/generate/v2/prompt"),
        ScriptedReply::json(R"({"success":true,"id":"backend-named-0001","state":"queued"})", 202).heldUntilReleased());
    // Queued under the backend's name alone: a queue still asking by its own id would not reach
    // this result.
    server.enqueue(resultPath(named), WorkflowFixture::successReply(2));
    RecordingGeneratorDelegate screen;

    StabilityAiData data;
    QueuedGeneration *job = GenerationQueue::shared().submit(QStringLiteral("a red fox, watercolor"), data,
        QStringLiteral("a red fox"), QStringLiteral("a red fox. watercolor"), &screen);
    QVERIFY(job);
    QTRY_COMPARE(server.heldCount(), 1);
    ReceivedRequest request;
    for (const ReceivedRequest &received : server.received()) {
        if (received.path == QStringLiteral("/generate/v2/prompt"))
            request = received;
    }
    QCOMPARE(request.header("Prefer"), std::optional<QByteArray>("respond-async"));
    const QList<GenerationJobRecord> kept = UnfinishedJobStore::all();
    QCOMPARE(kept.size(), 1);
    // The id sent along is the one already kept, so a restart before the answer still has an id to
    // ask with.
    QCOMPARE(request.header("X-Generation-Id"), std::optional<QByteArray>(kept.constFirst().id.toUtf8()));
    QCOMPARE(kept.constFirst().prompt, QStringLiteral("a red fox"));

    server.releaseHeldReplies();
    // The screen that waits hears the result and keeps it itself, as it keeps every result.
    QTRY_COMPARE(screen.finished.size(), 1);
    QCOMPARE(screen.finished.constFirst().images->size(), 2);
    // The queue stores nothing when a delegate takes the result; storing here as well would give
    // the project twice.
    QCOMPARE(storedProjects().size(), 0);
    QVERIFY(UnfinishedJobStore::all().isEmpty());
    QVERIFY(GenerationQueue::shared().jobs().isEmpty());
}

void tst_GenerationQueue::aJobLetGoKeepsItsOwnResult()
{
    ScriptedHttpServer &server = m_fixture->server();
    server.enqueue(QStringLiteral("/generate/v2/prompt"),
        ScriptedReply::json(R"({"success":true,"id":"backend-named-0002","state":"queued"})", 202));
    // The first poll is held so that keepWorking() comes while a request is under way.
    server.enqueue(resultPath(QStringLiteral("backend-named-0002")), progressReply("running", 1).heldUntilReleased());
    server.enqueue(resultPath(QStringLiteral("backend-named-0002")), WorkflowFixture::successReply(2));
    RecordingGeneratorDelegate screen;

    GenerationQueue &queue = GenerationQueue::shared();
    QSignalSpy ended(&queue, &GenerationQueue::jobEnded);
    QueuedGeneration *job = queue.submit(QStringLiteral("a red fox"), StabilityAiData(), QStringLiteral("a red fox"),
        QStringLiteral("a red fox"), &screen);
    QVERIFY(job);
    QTRY_COMPARE(server.heldCount(), 1);
    // From here the queue sees to the outcome: the screen hears neither result nor failure, and
    // the project is stored without it.
    job->keepWorking();
    QCOMPARE(queue.jobs(), QList<QueuedGeneration *>({job}));
    server.releaseHeldReplies();

    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(ended.at(0).at(1).toBool());
    QVERIFY(screen.finished.isEmpty());
    QVERIFY(screen.failures.isEmpty());
    QCOMPARE(storedProjects().size(), 1);
    QCOMPARE(job->projectId(), std::optional<QUuid>(storedProjects().constFirst()._id));
    QVERIFY(UnfinishedJobStore::all().isEmpty());
}

void tst_GenerationQueue::anEndedJobIsNotAskedAboutAgain()
{
    QVERIFY(UnfinishedJobStore::add(keptJob));
    m_fixture->server().enqueue(resultPath(keptId), WorkflowFixture::successReply(1));
    GenerationQueue &queue = GenerationQueue::shared();
    QSignalSpy ended(&queue, &GenerationQueue::jobEnded);
    queue.resumeUnfinished();
    QTRY_COMPARE(ended.count(), 1);
    const int asked = m_fixture->server().receivedCount();

    // A second look (another start) finds nothing left to ask about: a job asked about would
    // be listed at once.
    queue.forgetAll();
    queue.resumeUnfinished();
    QVERIFY(queue.jobs().isEmpty());
    QCOMPARE(m_fixture->server().receivedCount(), asked);
    // forgetAll() empties the list of jobs but leaves the stored project, and the second look adds
    // no copy.
    QCOMPARE(storedProjects().size(), 1);
}

QTEST_MAIN(tst_GenerationQueue)
#include "tst_GenerationQueue.moc"
