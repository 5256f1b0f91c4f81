/*
 * Checks that start-up paints the first screen before any request goes out, and that the requests
 * follow once the frame is done. A scripted local server counts what reaches it, and an event
 * filter on the screen notes the state of loading at the first paint. The gate is held before the
 * screen is made, and the probe is installed before the window is shown, as in the application.
 */
#include "core/api/APIManager.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "platform/DeploymentConfig.h"
#include "platform/FirstFrameGate.h"
#include "screens/create/CreateStyleViewController.h"
#include "shell/app/FirstFrameProbe.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"
#include "support/FixedReachability.h"
#include "support/ScreenFixture.h"
#include "support/ScriptedHttpServer.h"

#include <QTest>

namespace {

// What the backend had been asked for when the create screen painted its first frame.
class PaintWitness : public QObject
{
public:
    PaintWitness(QWidget *screen, const AIArtGeneratorViewModel *viewModel, const ScriptedHttpServer &server)
        : m_viewModel(viewModel)
        , m_server(server)
    {
        screen->installEventFilter(this);
    }

    bool painted = false;
    bool catalogueRequestSent = false;
    int requestsReceived = 0;

protected:
    // An event filter runs before the widget handles the event, so this is the state just before
    // the first frame is drawn. Later paints are ignored, and the base class returns false, so
    // painting goes on as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!painted && event->type() == QEvent::Paint) {
            painted = true;
            catalogueRequestSent = m_viewModel->isLoadingStyles();
            requestsReceived = m_server.receivedCount();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const AIArtGeneratorViewModel *m_viewModel;
    const ScriptedHttpServer &m_server;
};

} // namespace

// Start-up builds the first screen and paints it before anything goes to the network: the
// catalogue requests leave once that frame is on screen.
class tst_FirstFrame : public QObject
{
    Q_OBJECT

private slots:
    void theFirstFrameDoesNotWaitForTheNetwork()
    {
        ScriptedHttpServer server;
        // Any path is answered with an empty list, so the requests complete without a script for
        // each.
        server.setFallbackReply(ScriptedReply::json("[]"));
        ScreenFixture fixture;
        QVERIFY(fixture.isValid());
        fixture.configure([&server](DeploymentConfig &config) { config.backendBaseUrl = server.baseUrl(); });
        Helper::setValue(true, PreferenceKeys::appTourCompleted);
        APIManager::shared().setReachability(std::make_shared<FixedReachability>(true));

        // The order of the application's start.
        FirstFrameGate::hold();
        // Made but not yet shown: witness and probe must both be attached before a paint can
        // happen.
        CreateStyleViewController *screen = fixture.place(new CreateStyleViewController, true);
        // Declared after the server and the fixture, so it is destroyed before the things it
        // points to.
        PaintWitness witness(screen, screen->aiArtGeneratorVM, server);
        FirstFrameProbe::install(screen);
        QVERIFY(!screen->aiArtGeneratorVM->isLoadingStyles());
        fixture.showWindow();

        QTRY_VERIFY(witness.painted);
        QVERIFY2(!witness.catalogueRequestSent, "the style catalogue was requested before the first frame");
        // The flag above catches a request that has started but not arrived; this count catches
        // one that has already reached the server.
        QCOMPARE(witness.requestsReceived, 0);

        // Right after that frame, the catalogues are asked for.
        QTRY_VERIFY(FirstFrameGate::isOpen());
        QTRY_COMPARE(server.receivedCount(), 3);
        QStringList paths;
        for (const ReceivedRequest &request : server.received())
            paths.append(request.path);
        // Sorted because the requests may arrive in any order, which keeps the failure text below
        // the same from run to run.
        paths.sort();
        QCOMPARE(paths.size(), 3);
        QVERIFY2(paths.contains(QStringLiteral("/api/data/styles")), qPrintable(paths.join(u' ')));
    }
};

QTEST_MAIN(tst_FirstFrame)
#include "tst_FirstFrame.moc"
