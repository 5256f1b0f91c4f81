/*
 * Drives JobNotice through the shared GenerationQueue and a scripted HTTP server. Jobs are written
 * to UnfinishedJobStore and their replies queued on the server; resumeUnfinished() then picks them
 * up as it would for jobs left from an earlier run. The queue is shared by the whole process, so
 * cleanup() empties it before the window and the server go away.
 */
#include "core/api/APIManager.h"
#include "core/viewmodel/GenerationQueue.h"
#include "core/viewmodel/GenerationRun.h"
#include "platform/ui/ViewController.h"
#include "shell/app/DesktopNotifier.h"
#include "shell/app/JobNotice.h"
#include "store/UnfinishedJobStore.h"
#include "support/FixedReachability.h"
#include "support/ScreenFixture.h"
#include "support/ScriptedHttpServer.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

const QByteArray finished = R"({"success":true,"images":[{"url":"http://127.0.0.1:9/a.png","seed":7}]})";
const QByteArray failed = R"({"success":false,"error":"The engine x is not set up on this server."})";

} // namespace

// A job that went on in the background is announced once it is kept as a project: a toast over
// the screen that is up, one at a time; a job that failed is not announced as ready.
class tst_JobNotice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The interval is static and would outlast this class, so the old value is kept for
        // cleanupTestCase() to put back.
        m_interval = GenerationRun::progressInterval();
        GenerationRun::setProgressInterval(20);
        APIManager::shared().setReachability(std::make_shared<FixedReachability>(true));
    }
    void cleanupTestCase() { GenerationRun::setProgressInterval(m_interval); }
    void init()
    {
        // The server has to exist before the fixture is configured, because the configuration
        // takes its base URL.
        m_server = std::make_unique<ScriptedHttpServer>();
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        m_fixture->configure([this](DeploymentConfig &config) { config.backendBaseUrl = m_server->baseUrl(); });
        QVERIFY(m_fixture->openProjectStore());
    }
    void cleanup()
    {
        GenerationQueue::shared().forgetAll();
        m_fixture.reset();
        m_server.reset();
    }

    void aKeptJobIsAnnouncedOnceAndAFailedOneNot()
    {
        ViewController *screen = m_fixture->show(new ViewController);
        DesktopNotifier notifier;
        JobNotice *notice = JobNotice::install(m_fixture->window(), &notifier, &GenerationQueue::shared());
        // A job that failed while the application was closed: nothing is ready, nothing is said.
        QVERIFY(UnfinishedJobStore::add(
            {QStringLiteral("job-0003-failed"), QStringLiteral("a prompt"), QStringLiteral("a prompt")}));
        // Queued before the jobs are resumed, so the reply is there when it is asked for; the job
        // id at the end of the path ties it to the stored job.
        m_server->enqueue(QStringLiteral("/generate/v2/result/job-0003-failed"), ScriptedReply::json(failed));
        GenerationQueue::shared().resumeUnfinished();
        QTRY_COMPARE(GenerationQueue::shared().unfinishedCount(), 0);
        // The failed job stays in the list although it no longer counts as unfinished, which is
        // why the two jobs below bring the size to 3.
        QCOMPARE(GenerationQueue::shared().jobs().size(), 1);
        QVERIFY(!notice->lastToast());

        for (const QString &id : {QStringLiteral("job-0001-kept"), QStringLiteral("job-0002-also")}) {
            QVERIFY(UnfinishedJobStore::add({id, QStringLiteral("a prompt"), QStringLiteral("a prompt")}));
            m_server->enqueue(QStringLiteral("/generate/v2/result/") + id, ScriptedReply::json(finished));
        }
        GenerationQueue::shared().resumeUnfinished();
        QTRY_COMPARE(GenerationQueue::shared().jobs().size(), 3);
        QTRY_COMPARE(GenerationQueue::shared().unfinishedCount(), 0);
        QVERIFY(notice->lastToast());
        QCOMPARE(notice->lastToast()->parentWidget(), screen);
        QCOMPARE(notice->lastToast()->text().trimmed(), QStringLiteral("Your pictures are ready and kept in My projects"));
        // A widget's geometry is in its parent's coordinates, and the parent was just shown to be
        // the screen, so it can be held against screen->rect().
        QVERIFY(screen->rect().contains(notice->lastToast()->geometry()));
        // Two jobs kept together: one notice on screen, not two piled up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // findChildren() still finds a widget after deleteLater() until the deletion is processed;
        // without the flush above, a replaced toast could make this 2.
        QCOMPARE(screen->findChildren<QLabel *>(QStringLiteral("toast")).size(), 1);
    }

private:
    std::unique_ptr<ScreenFixture> m_fixture;
    std::unique_ptr<ScriptedHttpServer> m_server;
    int m_interval = 0;
};

QTEST_MAIN(tst_JobNotice)
#include "tst_JobNotice.moc"
