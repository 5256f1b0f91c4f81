/*
 * Runs one reference backend for the whole class and drives the command-line tool against it
 * in-process, judging each call by its exit code, its output and what later calls read back.
 * initTestCase() must come first, because init() takes the backend's base URL for the deployment
 * config it installs before each test. Every run() builds a new tool, but all of them share the
 * current config, the DBManager and the standard PreferencesStore, so one call sees what an
 * earlier one stored. cleanup() drops that shared state, so the tests do not depend on each other.
 */
#include "cli/CommandLineTool.h"
#include "platform/DeploymentConfig.h"
#include "platform/PreferencesStore.h"
#include "server/BackendServer.h"
#include "store/DBManager.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The application's own service client against the reference backend, both in this process on
// a loopback port: the two speak the wire formats independently, so each checks the other.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void createdPicturesAreServedAndOutliveARestart();
    void backendRefusalReachesTheUser();

private:
    struct Run
    {
        // Stays -1 when the tool does not finish in time, so a check against 0 or 1 fails then.
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList &arguments);
    QByteArray fetch(const QUrl &url);
    void usePreferencesOf(const QString &dir);

    // Members are destroyed in reverse order, so the server goes before the folder it keeps its
    // data in.
    QTemporaryDir m_backendDir;
    std::unique_ptr<BackendServer> m_backend;
    std::unique_ptr<QTemporaryDir> m_dataDir;
};

void TestEndToEnd::initTestCase()
{
    QVERIFY(m_backendDir.isValid());
    BackendConfig config;
    // Port 0 lets the system pick a free port, so the address is known only after start(); init()
    // reads it from baseUrl().
    config.port = 0;
    config.dataDir = m_backendDir.path();
    m_backend = std::make_unique<BackendServer>(config);
    QVERIFY2(m_backend->start(), qPrintable(m_backend->errorString()));
}

void TestEndToEnd::init()
{
    m_dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataDir->isValid());
    DeploymentConfig config;
    config.backendBaseUrl = m_backend->baseUrl();
    config.dataDir = m_dataDir->path();
    DeploymentConfig::setCurrent(config);
    usePreferencesOf(m_dataDir->path());
}

void TestEndToEnd::cleanup()
{
    // The database is closed and the preferences store replaced while their folder still exists;
    // reset() then deletes it.
    DBManager::shared().closeLocalDB();
    PreferencesStore::setStandard(nullptr);
    m_dataDir.reset();
}

void TestEndToEnd::cleanupTestCase()
{
    m_backend->stop();
}

void TestEndToEnd::usePreferencesOf(const QString &dir)
{
    PreferencesStore::setStandard(
        std::make_shared<PreferencesStore>(QDir(dir).filePath(QStringLiteral("Preferences.plist"))));
}

TestEndToEnd::Run TestEndToEnd::run(const QStringList &arguments)
{
    Run result;
    // The streams write into result's own strings, so result is declared before them and outlives
    // them.
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    CommandLineTool tool(out, err);
    QSignalSpy finished(&tool, &CommandLineTool::finished);
    tool.start(
        QStringList {QStringLiteral("brisma"), QStringLiteral("--data-dir"), m_dataDir->path()} + arguments);
    // wait() counts only signals that arrive after it is called. Without the isFinished() check, a
    // tool that ended inside start() would wait out the full 60 seconds and be reported as -1.
    if (!tool.isFinished() && !finished.wait(60000))
        return result;
    result.exitCode = tool.exitCode();
    return result;
}

QByteArray TestEndToEnd::fetch(const QUrl &url)
{
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // A timeout and a network error both give an empty array, which the caller notices as a
    // picture that is null.
    if (!reply->isFinished() && !finished.wait(20000))
        return {};
    return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
}

void TestEndToEnd::createdPicturesAreServedAndOutliveARestart()
{
    const Run created = run({"create", "a lighthouse on a cliff at dusk", "--style", "Photographic",
        "--images", "2", "--ratio", "3:2", "--seed", "77", "--expert"});
    QVERIFY2(created.exitCode == 0, qPrintable(created.err));
    // The tool prints one URL per line. Skipping empty parts drops the piece after a final
    // newline: "a\nb\n" gives two entries, not three.
    const QStringList urls = created.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(urls.size(), 2);

    QList<QImage> pictures;
    for (const QString &url : urls) {
        QVERIFY2(url.startsWith(m_backend->baseUrl().toString()), qPrintable(url));
        pictures.append(QImage::fromData(fetch(QUrl(url)), "PNG"));
        QVERIFY2(!pictures.last().isNull(), qPrintable(url));
    }
    // 3:2 as asked, and two pictures of one request are painted from different seeds.
    const QSize size = pictures.first().size();
    QCOMPARE(pictures.last().size(), size);
    // Cross-multiplied to stay in whole numbers: 1200 by 800 gives 2400 on both sides.
    QCOMPARE(size.width() * 2, size.height() * 3);
    QVERIFY(pictures.first() != pictures.last());

    // As the next run of the application finds things: the store reopened, preferences re-read.
    DBManager::shared().closeLocalDB();
    usePreferencesOf(m_dataDir->path());

    const Run projects = run({"projects", "--json"});
    QCOMPARE(projects.exitCode, 0);
    const QJsonArray list = QJsonDocument::fromJson(projects.out.toUtf8()).array();
    QCOMPARE(list.size(), 1);
    const QJsonObject project = list.first().toObject();
    // The project keeps the user's text and the style's as two phrases.
    QVERIFY(project.value(QStringLiteral("propmt"))
                .toString()
                .startsWith(QStringLiteral("a lighthouse on a cliff at dusk, photograph, 35mm lens")));
    const QJsonArray images = project.value(QStringLiteral("resultImages")).toArray();
    QCOMPARE(images.size(), 2);
    // Compared by position: the stored project must list its images in the order the tool printed
    // them.
    QCOMPARE(images.at(0).toObject().value(QStringLiteral("url")).toString(), urls.at(0));
    QCOMPARE(images.at(1).toObject().value(QStringLiteral("url")).toString(), urls.at(1));
    QCOMPARE(project.value(QStringLiteral("width")).toInt(), size.width());
    QCOMPARE(project.value(QStringLiteral("height")).toInt(), size.height());

    const Run history = run({"history"});
    QCOMPARE(history.exitCode, 0);
    QVERIFY2(
        history.out.contains(QStringLiteral("a lighthouse on a cliff at dusk")), qPrintable(history.out));
}

// An engine the backend does not offer yet: its reason is what the user reads, and nothing is
// stored.
void TestEndToEnd::backendRefusalReachesTheUser()
{
    const Run created = run({"create", "a quiet harbour", "--expert", "--engine", "stable-inpainting-v1-0"});
    QCOMPARE(created.exitCode, 1);
    QCOMPARE(created.out, QString());
    QVERIFY2(created.err.contains(QStringLiteral("not available yet")), qPrintable(created.err));

    // init() gave this test an empty folder, so a project listed here could only come from the
    // refused request.
    const Run projects = run({"projects", "--json"});
    QCOMPARE(QJsonDocument::fromJson(projects.out.toUtf8()).array().size(), 0);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_EndToEnd.moc"
