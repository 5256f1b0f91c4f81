/*
 * Points the backend at a loopback port without a listener and checks the failure text that
 * reaches the user. init() builds a fixture, finds such a port and writes its address into the
 * process-wide configuration. The test then fails a call either through the view model and its
 * delegate or directly through APIManager, and holds both messages to the same four fragments.
 */
#include "cli/WorkflowFixture.h"
#include "core/api/APIManager.h"
#include "core/model/StyleDataModel.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "platform/DeploymentConfig.h"
#include "platform/HttpSession.h"
#include "support/FixedReachability.h"

#include <QTcpServer>
#include <QTest>
#include <memory>

namespace {

// A loopback port where nothing listens.
int closedPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return 0;
    // Read before closing, because a closed server reports port 0. The system picked a free port
    // at listen(), and 0 is left to mean failure.
    const int port = server.serverPort();
    server.close();
    return port;
}

} // namespace

// When nothing answers at the backend's address, the message says where the backend was looked
// for and what to do, for the create screen's alert and the command line alike.
class TestBackendNotReached : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void messageNamesTheAddressAndWhatToDo_data();
    void messageNamesTheAddressAndWhatToDo();

private:
    std::unique_ptr<WorkflowFixture> m_fixture;
    QString m_address;
};

void TestBackendNotReached::init()
{
    m_fixture = std::make_unique<WorkflowFixture>();
    QVERIFY(m_fixture->isValid());
    const int port = closedPort();
    QVERIFY(port > 0);
    m_address = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    DeploymentConfig config = DeploymentConfig::current();
    // Set after the fixture is built, so this address is the one in force when the test starts its
    // call.
    config.backendBaseUrl = QUrl(m_address);
    DeploymentConfig::setCurrent(config);
}

void TestBackendNotReached::cleanup()
{
    m_fixture.reset();
}

void TestBackendNotReached::messageNamesTheAddressAndWhatToDo_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("create") << "create";
    QTest::newRow("catalogue") << "catalogue";
}

void TestBackendNotReached::messageNamesTheAddressAndWhatToDo()
{
    QFETCH(QString, call);

    QString message;
    if (call == QLatin1String("create")) {
        // Declared before the view model, which holds a plain pointer to it, so it is destroyed
        // after the view model.
        RecordingGeneratorDelegate screen;
        AIArtGeneratorViewModel viewModel;
        viewModel.delegate = &screen;
        viewModel.promtText = QStringLiteral("a lighthouse on a cliff at night");
        viewModel.generate();
        QTRY_COMPARE(screen.failures.size(), 1);
        QCOMPARE(screen.finished.size(), 0);
        message = screen.failures.constFirst();
    } else {
        int failures = 0;
        APIManager::shared().request<StyleDataModel>(
            EndpointItem::styles(), std::nullopt, nullptr, [](const QList<StyleDataModel> &) {},
            [&](const ErrorObject &error) {
                ++failures;
                // A missing message becomes an empty string, which fails the checks below.
                message = error.message.value_or(QString());
            });
        QTRY_COMPARE(failures, 1);
    }
    // Open tasks must finish before the checks, since a failed one returns at once and cleanup()
    // then drops the fixture.
    QTRY_COMPARE(APIManager::shared().sessionManager().activeTaskCount(), 0);

    // The address must appear exactly as configured, including port and final slash.
    QVERIFY2(message.contains(m_address), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("Check your Internet connection")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("start it")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("BRISMA_BACKEND_URL")), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestBackendNotReached)
#include "tst_BackendNotReached.moc"
