/*
 * Follows generation jobs from the create screen into the background and through the jobs list,
 * against a scripted backend. A test enqueues replies for exact paths, and every other question
 * gets the fallback "running", so a job goes on until a test ends it. queueInTheBackground() types
 * a prompt, starts the job and lets it go from the loader, and openJobsList() then opens the list
 * through the jobs control. The results are checked in three places: the widgets, the stored
 * projects and the store of unfinished jobs. The loader and the queue are shared by the whole
 * process, so cleanup() has to empty them after each test.
 */
#include "core/viewmodel/QueuedGeneration.h"
#include "core/viewmodel/GenerationQueue.h"
#include "core/viewmodel/GenerationRun.h"
#include "platform/ui/Window.h"
#include "screens/create/CreateScreenTest.h"
#include "screens/create/CreateStyleView.h"
#include "screens/create/PromptTextView.h"
#include "screens/library/GenerationJobRow.h"
#include "screens/library/GenerationJobsViewController.h"
#include "screens/library/TryTheseIdeasViewController.h"
#include "shell/widgets/CustomLoader.h"
#include "shell/widgets/JobsButton.h"
#include "store/ObjectStore.h"
#include "store/UnfinishedJobStore.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

const QByteArray cancelledReply = R"({"success":true,"cancelled":true})";
// Sent with status 404 for a job the backend has forgotten. The job then counts as failed and
// shows GenerationRun's text for an unknown job.
const QByteArray unknownReply = R"({"success":false,"error":"No generation with this id is known here (any more)."})";
// The jobs list builds its status line from these fields: progress 0.5 becomes "50%", picture 2 of
// pictures 2 becomes "Picture 2 of 2", and secondsLeft becomes "about 12 s left".
const QByteArray running
    = R"({"success":true,"state":"running","progress":0.5,"pictures":2,"picture":2,"secondsLeft":12})";

QString resultPath(const QString &id)
{
    // Used both to enqueue replies and to count requests. Both go by the path, so the id must be
    // the one given in acceptedReply().
    return QStringLiteral("/generate/v2/result/") + id;
}

QByteArray successWithPrompt(const QByteArray &prompt)
{
    // The prompt is put into the JSON as it is, without escaping, so it must not contain quotes or
    // backslashes.
    return "{\"success\":true,\"images\":[{\"url\":\"http://127.0.0.1:9/a.png\",\"seed\":7,"
           "\"data\":{\"prompt\":\""
        + prompt + "\"}}]}";
}

// The backend took the job under this id.
ScriptedReply acceptedReply(const QString &id)
{
    return ScriptedReply::json("{\"success\":true,\"id\":\"" + id.toUtf8() + "\",\"state\":\"queued\"}", 202);
}

QList<PromptStabilityData> storedProjects()
{
    ObjectStore *store = DBManager::shared().localDB();
    // A database that is not open counts as holding no projects, so the callers can compare sizes
    // without a null check.
    return store ? store->allPromptStabilityData() : QList<PromptStabilityData>();
}

} // namespace

// The create screen with the jobs queue: "Keep working" on the loader frees the screen, the jobs
// control counts what is on its way, and the jobs list shows each job, cancels it and opens what
// was kept, including jobs an earlier run of the application left unfinished.
class tst_GenerationJobsScreen : public QObject, private CreateScreenTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The interval is static and outlives this class, so the value found here is kept and put
        // back in cleanupTestCase().
        m_interval = GenerationRun::progressInterval();
        GenerationRun::setProgressInterval(20);
    }
    void cleanupTestCase() { GenerationRun::setProgressInterval(m_interval); }
    void init()
    {
        // Comes first, because m_server is used right after it.
        setUp();
        // Every question about a job is answered "running" unless a test says otherwise.
        m_server->setFallbackReply(ScriptedReply::json(running, 202));
    }
    void cleanup()
    {
        // Both are singletons. A loader still showing or a job still queued would appear in the
        // next test, so they are emptied before the screen and server are torn down.
        CustomLoader::shared().hideLoader();
        GenerationQueue::shared().forgetAll();
        m_server->releaseHeldReplies();
        tearDown();
    }

    void keepWorkingFreesTheCreateScreen();
    void threeJobsAppearInTheListInOrder();
    void aJobCancelledFromTheList();
    void jobsOfAnEarlierRunAreSettledAtTheNextStart();

private:
    // Writes the prompt, creates, and lets the job go on in the background under the backend's id.
    void queueInTheBackground(CreateStyleViewController *screen, const QString &prompt, const QString &id)
    {
        // A failing check in this helper only leaves the helper: the test is marked as failed, but
        // its remaining lines still run.
        auto *field = screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
        field->setFocus(Qt::MouseFocusReason);
        // Clears the prompt of the job before, otherwise the new text would be added to it.
        screen->applyPromptText(QString());
        QTest::keyClicks(field, prompt);
        // The reply must be waiting before Ctrl+Return starts the job, because any other answer
        // would not carry the id that the tests look for.
        m_server->enqueue(QStringLiteral("/generate/v2/prompt"), acceptedReply(id));
        QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
        QPushButton *keepWorking = CustomLoader::shared().keepWorkingButton();
        // The comma expression runs the main queue on each retry and then yields the condition,
        // since nothing else runs that queue while QTRY waits.
        QTRY_VERIFY((runMainQueue(), CustomLoader::shared().isShowing() && keepWorking->isVisible()));
        QVERIFY(CustomLoader::shared().cancelButton()->isVisible());
        // The job is under way at the backend before it is let go.
        QTRY_VERIFY(receivedFor(resultPath(id)) > 0);
        QTest::mouseClick(keepWorking, Qt::LeftButton);
        runMainQueue();
        QVERIFY(!CustomLoader::shared().isShowing());
    }

    int receivedFor(const QString &path) const
    {
        int count = 0;
        // Counts whole paths only, so a cancel request is not taken for a question about the
        // result of the same job.
        for (const ReceivedRequest &request : m_server->received())
            count += request.path == path ? 1 : 0;
        return count;
    }

    GenerationJobsViewController *openJobsList(CreateStyleViewController *screen)
    {
        // Gives null when the jobs control is hidden or when something other than the jobs list is
        // presented, so the callers check the pointer first.
        JobsButton *jobs = screen->contentView()->jobsButton;
        if (!jobs->isVisible())
            return nullptr;
        QTest::mouseClick(jobs, Qt::LeftButton);
        runMainQueue();
        auto *list = qobject_cast<GenerationJobsViewController *>(screen->presentedViewController());
        if (list)
            list->layoutIfNeeded();
        return list;
    }

    int m_interval = 0;
};

void tst_GenerationJobsScreen::keepWorkingFreesTheCreateScreen()
{
    CreateStyleViewController *screen = showRootScreen();
    runMainQueue();
    JobsButton *jobs = screen->contentView()->jobsButton;
    // With no jobs there is nothing to count, and the control stays hidden.
    QVERIFY(!jobs->isVisible());

    queueInTheBackground(screen, QStringLiteral("a paper lantern"), QStringLiteral("job-0001-lantern"));

    // Nothing covers the screen, and it takes the next prompt at once.
    QVERIFY(!m_fixture->window()->blockingOverlay());
    QVERIFY(!screen->presentedViewController());
    auto *field = screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, QStringLiteral(", at dusk"));
    QVERIFY(screen->aiArtGeneratorVM->promtText.contains(QStringLiteral(", at dusk")));
    QVERIFY(jobs->isVisible());
    QCOMPARE(jobs->text(), QStringLiteral("Jobs · 1"));
    // Letting it go is not stopping it.
    QCOMPARE(receivedFor(QStringLiteral("/generate/v2/cancel/job-0001-lantern")), 0);

    // It finishes with nobody waiting for it: kept as a project all the same.
    m_server->enqueue(resultPath(QStringLiteral("job-0001-lantern")),
        ScriptedReply::json(successWithPrompt("a paper lantern")));
    // The enqueued success goes before the fallback, so the next question about the job ends it.
    // Storing follows some turns of the event loop later, hence the retry.
    QTRY_COMPARE(storedProjects().size(), 1);
    QCOMPARE(storedProjects().constFirst().propmt, std::optional<QString>(QStringLiteral("a paper lantern")));
    // The count gives way to a tick once no job is left on its way.
    QTRY_COMPARE(jobs->text(), QStringLiteral("Jobs ✓"));
    // A job that was let go must not interrupt the user, neither by opening its result nor by an
    // alert.
    QVERIFY(!screen->presentedViewController());
    QCOMPARE(m_fixture->alerts().presented().size(), 0);
    // A finished job has to leave this store, otherwise the next start would ask the backend about
    // it again.
    QVERIFY(UnfinishedJobStore::all().isEmpty());
}

void tst_GenerationJobsScreen::threeJobsAppearInTheListInOrder()
{
    CreateStyleViewController *screen = showRootScreen();
    runMainQueue();
    const QStringList prompts {
        QStringLiteral("a red fox in snow"), QStringLiteral("an owl at midnight"), QStringLiteral("a bear by a river")};
    const QStringList ids {QStringLiteral("job-0001-fox"), QStringLiteral("job-0002-owl"), QStringLiteral("job-0003-bear")};
    for (int index = 0; index < prompts.size(); ++index)
        queueInTheBackground(screen, prompts.at(index), ids.at(index));
    QCOMPARE(screen->contentView()->jobsButton->text(), QStringLiteral("Jobs · 3"));
    // Each one kept for the next start, in the same order.
    const QList<GenerationJobRecord> kept = UnfinishedJobStore::all();
    // The size is checked before the loop, because the loop reads the ids at the same positions.
    QCOMPARE(kept.size(), 3);
    for (int index = 0; index < kept.size(); ++index)
        QCOMPARE(kept.at(index).id, ids.at(index));

    GenerationJobsViewController *list = openJobsList(screen);
    QVERIFY(list);
    const QList<GenerationJobRow *> rows = list->rows();
    QCOMPARE(rows.size(), 3);
    for (int index = 0; index < rows.size(); ++index) {
        QCOMPARE(rows.at(index)->promptLabel()->text(), prompts.at(index));
        // Retried, because a row shows these numbers only after a progress reply for its own job
        // has arrived.
        QTRY_COMPARE(rows.at(index)->statusLabel()->text(),
            QStringLiteral("Running · Picture 2 of 2 · 50% · about 12 s left"));
        QVERIFY(rows.at(index)->cancelButton()->isVisible());
        // There is nothing to open while a job is running, so a row offers either Cancel or Open,
        // not both.
        QVERIFY(!rows.at(index)->openButton()->isVisible());
    }
    QVERIFY(!list->emptyLabel->isVisible());
}

void tst_GenerationJobsScreen::aJobCancelledFromTheList()
{
    CreateStyleViewController *screen = showRootScreen();
    runMainQueue();
    queueInTheBackground(screen, QStringLiteral("a glass castle"), QStringLiteral("job-0004-castle"));
    GenerationJobsViewController *list = openJobsList(screen);
    QVERIFY(list);
    QCOMPARE(list->rows().size(), 1);
    GenerationJobRow *row = list->rows().constFirst();

    // Enqueued before the click, otherwise the cancel request would be answered with the fallback
    // "running".
    m_server->enqueue(QStringLiteral("/generate/v2/cancel/job-0004-castle"),
        ScriptedReply::json(cancelledReply));
    QTest::mouseClick(row->cancelButton(), Qt::LeftButton);
    QTRY_COMPARE(row->statusLabel()->text(), QStringLiteral("Cancelled"));
    // One click must send exactly one cancel request.
    QCOMPARE(receivedFor(QStringLiteral("/generate/v2/cancel/job-0004-castle")), 1);
    QVERIFY(!row->cancelButton()->isVisible());
    QVERIFY(!row->openButton()->isVisible());
    // The tick only says that nothing is under way any more: a cancelled job leads to it just as a
    // finished one does.
    QCOMPARE(screen->contentView()->jobsButton->text(), QStringLiteral("Jobs ✓"));
    // Nothing is kept, and nothing is left for the next start to ask about.
    QVERIFY(UnfinishedJobStore::all().isEmpty());
    QCOMPARE(storedProjects().size(), 0);
    QCOMPARE(m_fixture->alerts().presented().size(), 0);
}

void tst_GenerationJobsScreen::jobsOfAnEarlierRunAreSettledAtTheNextStart()
{
    // What an earlier run left: one job the backend finished meanwhile, one it no longer knows.
    QVERIFY(UnfinishedJobStore::add({QStringLiteral("job-0005-lighthouse"), QStringLiteral("a lighthouse at night"),
        QStringLiteral("a lighthouse at night. oil painting")}));
    QVERIFY(UnfinishedJobStore::add(
        {QStringLiteral("job-0006-forgotten"), QStringLiteral("a forgotten city"), QStringLiteral("a forgotten city")}));
    // The answers must be in place before resumeUnfinished() asks about the jobs, or the fallback
    // would report both as still running.
    m_server->enqueue(resultPath(QStringLiteral("job-0005-lighthouse")),
        ScriptedReply::json(successWithPrompt("a lighthouse at night, oil painting")));
    m_server->enqueue(resultPath(QStringLiteral("job-0006-forgotten")),
        ScriptedReply::json(unknownReply, 404));

    CreateStyleViewController *screen = showRootScreen();
    runMainQueue();
    // As the application does when it starts.
    GenerationQueue::shared().resumeUnfinished();
    // A failed job counts as settled just like a finished one, so the number falls to 0 although
    // only one of the two gave a picture.
    QTRY_COMPARE(GenerationQueue::shared().unfinishedCount(), 0);

    const QList<PromptStabilityData> projects = storedProjects();
    QCOMPARE(projects.size(), 1);
    // The project keeps the prompt recorded with the job, not the one the backend echoes: the
    // record has a full stop before "oil painting", the reply a comma.
    QCOMPARE(projects.constFirst().propmt, std::optional<QString>(QStringLiteral("a lighthouse at night. oil painting")));
    QVERIFY(UnfinishedJobStore::all().isEmpty());

    GenerationJobsViewController *list = openJobsList(screen);
    QVERIFY(list);
    const QList<GenerationJobRow *> rows = list->rows();
    QCOMPARE(rows.size(), 2);
    // The rows follow the order in which the jobs were added, so the lighthouse comes first.
    QCOMPARE(rows.at(0)->statusLabel()->text(), QStringLiteral("Finished"));
    QVERIFY(rows.at(0)->openButton()->isVisible());
    QCOMPARE(rows.at(1)->statusLabel()->text(), QStringLiteral("Failed: ") + GenerationRun::unknownJobText());
    QVERIFY(!rows.at(1)->openButton()->isVisible());
    QVERIFY(!rows.at(1)->cancelButton()->isVisible());

    // Open shows the project that was kept.
    QTest::mouseClick(rows.at(0)->openButton(), Qt::LeftButton);
    // The project screen appears through the main queue, so the queue is run on each retry until a
    // screen of this type is presented.
    QTRY_VERIFY((runMainQueue(), qobject_cast<TryTheseIdeasViewController *>(screen->presentedViewController())));
    auto *project = qobject_cast<TryTheseIdeasViewController *>(screen->presentedViewController());
    QVERIFY(project->promptStabilityData);
    // Comparing the ids shows that the stored project itself was opened and not a new one made
    // from the same prompt.
    QCOMPARE(project->promptStabilityData->_id, projects.constFirst()._id);
}

QTEST_MAIN(tst_GenerationJobsScreen)
#include "tst_GenerationJobsScreen.moc"
