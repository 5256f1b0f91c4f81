/*
 * Runs the shared APIManager against a scripted HTTP server in the same process and checks three
 * things: what its callbacks report, what the server received and which upload files stay behind.
 * Each test queues replies, starts a call through a helper that writes into an Outcome, then spins
 * the event loop until the callback has come. APIManager, DeploymentConfig and HttpSession are
 * process-wide, so init() sets backend, reachability and clock again before each test. Callbacks
 * keep a reference to the Outcome, so a test has to see its calls finished or dropped before it
 * returns. cleanup() waits for idle tasks before it destroys the server.
 */
#include "core/api/APIManager.h"
#include "core/api/TextToImageRequestBody.h"
#include "core/model/EnhancerData.h"
#include "core/model/ParameterType.h"
#include "core/model/RandomPrompts.h"
#include "core/model/StabilityIdeasFromAPIModel.h"
#include "core/model/StyleDataModel.h"
#include "platform/DeploymentConfig.h"
#include "platform/HttpSession.h"
#include "support/FixedClock.h"
#include "support/FixedReachability.h"
#include "support/ScriptedHttpServer.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <ctime>

namespace {

// What the callbacks of one call reported.
struct Outcome
{
    int successes = 0;
    int failures = 0;
    ErrorObject error;
    // Empty after a failure, but also after a success without a record, so read it together with
    // the counters.
    std::optional<CutOutModel> model;
    QList<StyleDataModel> styles;
    // Fractions in order of arrival; requestStyles() leaves this empty.
    QList<float> progress;

    // Progress reports don't count here. 0 means the call is still open or was dropped, 1 is one
    // final report, and 2 would reveal a call that reported twice.
    int calls() const { return successes + failures; }
};

QByteArray jpeg(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray data;
    QBuffer buffer(&data);
    // The buffer writes straight into the byte array, so the picture is encoded without touching
    // the disk.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return data;
}

// Left half red, right half blue: shows whether an image was stretched whole or cropped.
QImage halves(const QSize &pixels, qreal scale = 1)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The temporary painter is destroyed at the end of this statement, so painting is over before
    // the image is changed again and returned. A width of 3000 gives red columns 0 to 1499 and
    // blue ones from 1500.
    QPainter(&image).fillRect(0, 0, pixels.width() / 2, pixels.height(), Qt::red);
    // Set after painting, because a painter multiplies its coordinates by the ratio. With a ratio
    // of 2 already set, filling 2000 of 4000 columns would cover all 4000 and leave no blue.
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace

// Qt Test runs initTestCase() once, and init() and cleanup() around each test function and each
// data row, so a row starts with its own server and an empty reply queue.
class TestAPIManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void failureTable_data();
    void failureTable();
    void catalogueEndpoints();
    void noRequestWhenUnreachable();
    void multipartForm_data();
    void multipartForm();
    void replyAfterContextIsGoneIsDropped();
    void preparedForUploadSizes_data();
    void preparedForUploadSizes();
    void preparedImageIsStretchedWholeAndOpaque();
    void asynchronousBody_data();
    void asynchronousBody();
    void asynchronousSubmission();
    void longCataloguesAreCut();
    void oversizedRepliesFail_data();
    void oversizedRepliesFail();

private:
    void useBackend(const QUrl &url);
    void waitUntilIdle();
    void requestStyles(Outcome &outcome, QObject *context = nullptr);
    void uploadGeneration(
        Outcome &outcome, const std::optional<QImage> &image = std::nullopt, QObject *context = nullptr);
    QStringList uploadFilesLeft() const;

    std::unique_ptr<ScriptedHttpServer> m_server;
    // Shared with APIManager, so a test can switch the network off through this pointer while the
    // manager holds the same object.
    std::shared_ptr<FixedReachability> m_reachability = std::make_shared<FixedReachability>(true);
    QTemporaryDir m_temporaryFolder;
};

void TestAPIManager::initTestCase()
{
    // Upload forms land here, so that leftovers of this test alone are visible.
    QVERIFY(m_temporaryFolder.isValid());
    // On Unix, Qt takes its temporary folder from TMPDIR, so this has to be set before the first
    // upload writes its form.
    qputenv("TMPDIR", QFile::encodeName(m_temporaryFolder.path()));
    APIManager::shared().setReachability(m_reachability);
}

// Undoes what an earlier test may have changed in shared state. The server comes first because its
// base URL is needed for the configuration.
void TestAPIManager::init()
{
    m_server = std::make_unique<ScriptedHttpServer>();
    useBackend(m_server->baseUrl());
    m_reachability->setReachable(true);
    // The same moment as the Unix time 1767604023 in the generation reply of failureTable_data().
    APIManager::shared().setClock(
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 1, 5), QTime(9, 7, 3), Qt::UTC)));
}

void TestAPIManager::cleanup()
{
    // Tasks must end while their server still exists; otherwise they would run on into the next
    // test and disturb its task count.
    waitUntilIdle();
    m_server.reset();
}

void TestAPIManager::useBackend(const QUrl &url)
{
    // Changes one field of a copy and puts the whole configuration back, so the other settings
    // keep their values.
    DeploymentConfig config = DeploymentConfig::current();
    config.backendBaseUrl = url;
    DeploymentConfig::setCurrent(config);
}

void TestAPIManager::waitUntilIdle()
{
    // Spins the event loop while it polls, which is what lets replies and callbacks get through.
    // On a timeout the macro records a failure and leaves this helper, not the test that called
    // it.
    QTRY_COMPARE(APIManager::shared().sessionManager().activeTaskCount(), 0);
}

// The outcome is captured by reference and must outlive the request. Passing a context ties the
// callbacks to that object's life, as replyAfterContextIsGoneIsDropped() shows.
void TestAPIManager::requestStyles(Outcome &outcome, QObject *context)
{
    APIManager::shared().request<StyleDataModel>(
        EndpointItem::styles(), std::nullopt, context,
        [&outcome](const QList<StyleDataModel> &styles) {
            ++outcome.successes;
            outcome.styles = styles;
        },
        [&outcome](const ErrorObject &error) {
            ++outcome.failures;
            outcome.error = error;
        });
}

void TestAPIManager::uploadGeneration(Outcome &outcome, const std::optional<QImage> &image, QObject *context)
{
    // Height is left at its default on purpose of the check in multipartForm(), which expects 512
    // for it; the other values differ from one another so that swapped fields show up.
    StabilityAiData data;
    data.width = 768;
    data.steps = 50;
    data.numberOfImages = 4;
    data.cfgScale = 12;
    data.inferenceEngineModel = AIArtDataModel::AIStabileEngine::diffusion_v1;
    data.samplingEngine = AIArtDataModel::SamplerEngine::k_euler;
    // This is 2^53 + 1. A detour through a double would turn it into 9007199254740992, and the
    // "seed" part in multipartForm() would no longer match.
    data.seed = 9'007'199'254'740'993; // beyond what a double holds exactly
    const ParameterType parameters
        = ParameterType::textWithImage(QStringLiteral("a red fox oil painting"), data);
    APIManager::shared().uploadGeneration(
        parameters.prompt(), parameters.parameters(), image, context,
        [&outcome](float fraction) { outcome.progress.append(fraction); },
        [&outcome](const std::optional<CutOutModel> &model) {
            ++outcome.successes;
            outcome.model = model;
        },
        [&outcome](const ErrorObject &error) {
            ++outcome.failures;
            outcome.error = error;
        });
}

QStringList TestAPIManager::uploadFilesLeft() const
{
    // The pattern has to follow the prefix of the upload files. If the two drift apart, the list
    // is empty whatever is left on disk, and the checks built on it prove nothing.
    return QDir(m_temporaryFolder.path()).entryList({QStringLiteral("brisma-upload-*")}, QDir::Files);
}

// Every row of the client's failure table, for a catalogue request and for the generation
// request. "description" stands for the client's own wording of a transport failure or rejected
// status: any non-empty text other than the decoding message.
void TestAPIManager::failureTable_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("backend"); // "server", "closed port" or an address
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome"); // "success", "success without record" or "failure"
    // Either the exact text or the marker "description"; empty for rows that succeed.
    QTest::addColumn<QString>("message");
    // The status expected in the error object, not the one the server sends: a reply with status
    // 200 that fails for another reason is reported with 0.
    QTest::addColumn<int>("statusCode");

    const QString loadError = ServiceMessages::loadError();
    const QByteArray json = "application/json";
    // The prompt begins with a space that has to survive decoding, since failureTable() compares
    // it exactly.
    const QByteArray styles = R"([{"name":"Oil","prompt":" oil painting","iconUrl":"https://x/oil.png"}])";
    const QByteArray generated = R"({"success":true,"images":[{"url":"https://x/1.png","date":1767604023}]})";

    QTest::newRow("catalogue: decodes") << "catalogue"
                                        << "server" << 200 << json << styles << "success"
                                        << "" << 0;
    // The body is a valid catalogue, so this row fails if the client decodes before it looks at
    // the status.
    QTest::newRow("catalogue: 500 with JSON body")
        << "catalogue"
        << "server" << 500 << json << QByteArray(styles) << "failure"
        << "description" << 500;
    QTest::newRow("catalogue: 404") << "catalogue"
                                    << "server" << 404 << json << QByteArray("{}") << "failure"
                                    << "description" << 404;
    QTest::newRow("catalogue: 302 without a location") << "catalogue"
                                                       << "server" << 302 << json << QByteArray() << "failure"
                                                       << "description" << 302;
    // An empty body has two outcomes. With status 200 it is reported in the client's own wording,
    // while 204 and 205, which by HTTP carry no content, end in the decoding message.
    QTest::newRow("catalogue: 200 with empty body") << "catalogue"
                                                    << "server" << 200 << json << QByteArray() << "failure"
                                                    << "description" << 0;
    QTest::newRow("catalogue: 204 with empty body")
        << "catalogue"
        << "server" << 204 << json << QByteArray() << "failure" << loadError << 0;
    QTest::newRow("catalogue: 205 with empty body")
        << "catalogue"
        << "server" << 205 << json << QByteArray() << "failure" << loadError << 0;
    QTest::newRow("catalogue: no JSON")
        << "catalogue"
        << "server" << 200 << QByteArray("text/html") << QByteArray("<html>maintenance</html>") << "failure"
        << loadError << 0;
    QTest::newRow("catalogue: does not decode")
        << "catalogue"
        << "server" << 200 << json << QByteArray(R"([{"name":5}])") << "failure" << loadError << 0;
    QTest::newRow("catalogue: connection refused") << "catalogue"
                                                   << "closed port" << 0 << json << QByteArray() << "failure"
                                                   << "description" << 0;
    // The backend column holds a URL here, which failureTable() hands to useBackend() as it
    // stands. The expected status is 0 because no HTTP status is to be reported.
    QTest::newRow("catalogue: plain HTTP to a remote host")
        << "catalogue"
        << "http://api.example.com/" << 0 << json << QByteArray() << "failure"
        << "description" << 0;

    QTest::newRow("generation: decodes") << "generation"
                                         << "server" << 200 << json << generated << "success"
                                         << "" << 0;
    // A generation may be answered with the picture itself. That counts as a success, but there is
    // no record to hand over, so the model stays empty.
    QTest::newRow("generation: a picture")
        << "generation"
        << "server" << 200 << QByteArray("image/jpeg") << jpeg({16, 16}) << "success without record"
        << "" << 0;
    QTest::newRow("generation: no JSON")
        << "generation"
        << "server" << 200 << QByteArray("text/plain") << QByteArray("queued") << "failure" << loadError << 0;
    // Well-formed JSON whose "success" is a string instead of a boolean, so parsing works and
    // decoding into the record is what fails.
    QTest::newRow("generation: does not decode")
        << "generation"
        << "server" << 200 << json << QByteArray(R"({"success":"yes"})") << "failure" << loadError << 0;
    QTest::newRow("generation: 503") << "generation"
                                     << "server" << 503 << json << QByteArray(R"({"error":"busy"})")
                                     << "failure"
                                     << "description" << 503;
    QTest::newRow("generation: 200 with empty body") << "generation"
                                                     << "server" << 200 << json << QByteArray() << "failure"
                                                     << "description" << 0;
    QTest::newRow("generation: 204 with empty body")
        << "generation"
        << "server" << 204 << json << QByteArray() << "failure" << loadError << 0;
    QTest::newRow("generation: connection refused") << "generation"
                                                    << "closed port" << 0 << json << QByteArray() << "failure"
                                                    << "description" << 0;
}

void TestAPIManager::failureTable()
{
    QFETCH(QString, call);
    QFETCH(QString, backend);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    QFETCH(int, statusCode);

    if (backend == QLatin1String("closed port")) {
        // This second server lives until the end of the block. Its address is kept in the
        // configuration after the server is gone, which leaves a port that refuses connections.
        ScriptedHttpServer closed;
        useBackend(closed.baseUrl());
    } else if (backend != QLatin1String("server")) {
        useBackend(QUrl(backend));
    }
    // Queued for the unreachable backends too, where nothing fetches it; init() replaces the
    // server before the next row, so the reply can't leak into it.
    m_server->enqueue(ScriptedReply::bytes(body, contentType, status));

    Outcome result;
    if (call == QLatin1String("catalogue"))
        requestStyles(result);
    else
        uploadGeneration(result);
    QCOMPARE(result.calls(), 0); // never inside the call
    QTRY_COMPARE(result.calls(), 1);
    // The first report may come before the task has ended. Waiting for idle and counting again
    // catches a second report that arrives late.
    waitUntilIdle();
    QCOMPARE(result.calls(), 1);

    if (outcome == QLatin1String("failure")) {
        QCOMPARE(result.failures, 1);
        QCOMPARE(result.error.statusCode, statusCode);
        QVERIFY(!result.error.key);
        // Must come before the lines below, which dereference the optional; a failed check returns
        // from the function here.
        QVERIFY(result.error.message);
        if (message == QLatin1String("description")) {
            QVERIFY(!result.error.message->isEmpty());
            QVERIFY(*result.error.message != ServiceMessages::loadError());
        } else {
            QCOMPARE(*result.error.message, message);
        }
    } else if (outcome == QLatin1String("success without record")) {
        QCOMPARE(result.successes, 1);
        QVERIFY(!result.model);
    } else if (call == QLatin1String("catalogue")) {
        QCOMPARE(result.successes, 1);
        // The expected fields stand in the order icon address, name, prompt, which differs from
        // the order in the JSON text.
        QCOMPARE(result.styles,
            QList<StyleDataModel>(
                {{"https://x/oil.png", QStringLiteral("Oil"), QStringLiteral(" oil painting")}}));
    } else {
        QCOMPARE(result.successes, 1);
        QVERIFY(result.model);
        QCOMPARE(result.model->success, true);
        QCOMPARE(result.model->images->first().date, 1767604023);
    }
    // Holds for successes, rejected replies and refused connections alike: the form file must not
    // outlive the call.
    QVERIFY(uploadFilesLeft().isEmpty());
}

void TestAPIManager::catalogueEndpoints()
{
    // Replies are bound to paths because the three requests run in parallel and may arrive in any
    // order. The second entry has no "prompt", so three objects must yield two texts.
    m_server->enqueue(QStringLiteral("/api/data/prompts"),
        ScriptedReply::json(R"([{"prompt":"a red fox"},{"title":"x"},{"prompt":"a whale"}])"));
    m_server->enqueue(
        QStringLiteral("/api/data/ideas"), ScriptedReply::json(R"([{"prompt":"p","seed":"1"}])"));
    m_server->enqueue(QStringLiteral("/api/data/enhancers"),
        ScriptedReply::json(R"([{"name":"n","prompt":"p","category":"c"}])"));

    QStringList prompts;
    int ideas = 0;
    int enhancers = 0;
    int failures = 0;
    // One failure handler serves the three requests; the check for 0 below therefore covers them
    // together.
    const auto failed = [&failures](const ErrorObject &) { ++failures; };
    APIManager &api = APIManager::shared();
    // Three requests in flight at once, as the create screen starts them.
    api.request<StringDictionary>(
        EndpointItem::randomPrompts(), std::nullopt, nullptr,
        [&](const QList<StringDictionary> &reply) { prompts = RandomPrompts::promptTexts(reply); }, failed);
    api.request<StabilityIdeasFromAPIModel>(
        EndpointItem::ideas(), std::nullopt, nullptr,
        [&](const QList<StabilityIdeasFromAPIModel> &reply) { ideas = int(reply.size()); }, failed);
    api.request<EnhancerData>(
        EndpointItem::enhancers(), std::nullopt, nullptr,
        [&](const QList<EnhancerData> &reply) { enhancers = int(reply.size()); }, failed);
    // The results are read right after this, so callbacks must have run by the time their tasks
    // stop counting as active.
    waitUntilIdle();

    QCOMPARE(failures, 0);
    QCOMPARE(prompts, QStringList({"a red fox", "a whale"}));
    QCOMPARE(ideas, 1);
    QCOMPARE(enhancers, 1);
    for (const ReceivedRequest &request : m_server->received()) {
        QCOMPARE(request.method, QByteArray("GET"));
        QVERIFY(request.body.isEmpty());
    }
}

void TestAPIManager::noRequestWhenUnreachable()
{
    m_reachability->setReachable(false);
    QVERIFY(!APIManager::shared().isReachable());

    Outcome catalogue;
    Outcome generation;
    requestStyles(catalogue);
    // Called with a starting image so that a form file written before the reachability check would
    // be found at the end.
    uploadGeneration(generation, halves({100, 100}));
    // Checked before the event loop runs again: no task may have been started at all. The failures
    // themselves may still be on their way, hence the waiting comparison that follows.
    QCOMPARE(APIManager::shared().sessionManager().activeTaskCount(), 0);
    QTRY_COMPARE(catalogue.failures + generation.failures, 2);
    QCOMPARE(catalogue.error.message, ServiceMessages::noInternet());
    QCOMPARE(generation.error.statusCode, 0);
    QCOMPARE(m_server->receivedCount(), 0);
    QVERIFY(uploadFilesLeft().isEmpty());
}

void TestAPIManager::multipartForm_data()
{
    QTest::addColumn<bool>("withImage");
    QTest::addColumn<QByteArray>("timeZone");
    QTest::addColumn<QString>("locale");

    QTest::newRow("without a starting image") << false << QByteArray("UTC") << "en_US";
    QTest::newRow("with a starting image, UTC, English") << true << QByteArray("UTC") << "en_US";
    // The file name is the same moment in UTC with Western digits, whatever the device shows.
    QTest::newRow("with a starting image, Kolkata, Arabic") << true << QByteArray("Asia/Kolkata") << "ar_EG";
    // For 09:07:03 UTC the clock in Kolkata shows 14:37:03 and in Los Angeles 01:07:03, so a name
    // built from local time would fail in both rows.
    QTest::newRow("with a starting image, Los Angeles, Persian")
        << true << QByteArray("America/Los_Angeles") << "fa_IR";
}

void TestAPIManager::multipartForm()
{
    QFETCH(bool, withImage);
    QFETCH(QByteArray, timeZone);
    QFETCH(QString, locale);

    const QByteArray previousZone = qgetenv("TZ");
    qputenv("TZ", timeZone);
    // Makes the C library read TZ again; changing the variable alone need not affect conversions
    // that use zone data already loaded.
    tzset();
    QLocale::setDefault(QLocale(locale));
    // A failed check returns from the function at once, so resetting zone and locale sits in a
    // guard that also runs on that path.
    const auto restore = qScopeGuard([&] {
        qputenv("TZ", previousZone);
        tzset();
        QLocale::setDefault(QLocale::c());
    });
    // The clock's moment in the device's own zone: 09:07:03 UTC on 5 January 2026.
    APIManager::shared().setClock(
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 1, 5), QTime(9, 7, 3), Qt::UTC).toLocalTime()));

    // A reply without "images" still has to count as a success.
    m_server->enqueue(QStringLiteral("/generate/v2/prompt"), ScriptedReply::json(R"({"success":true})"));
    Outcome result;
    std::optional<QImage> image;
    if (withImage)
        image = APIManager::preparedForUpload(halves({4000, 3000}));
    uploadGeneration(result, image);
    QTRY_COMPARE(result.calls(), 1);
    QCOMPARE(result.successes, 1);
    // No wait for idle comes before this, so the file must already be gone when the final callback
    // reports.
    QVERIFY(uploadFilesLeft().isEmpty());
    QVERIFY(!result.progress.isEmpty());
    QCOMPARE(result.progress.last(), 1.0f);

    QCOMPARE(m_server->receivedCount(), 1);
    const ReceivedRequest request = m_server->received().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QStringLiteral("/generate/v2/prompt"));
    // The boundary is chosen by the client, so the comparison stops where it begins.
    QVERIFY(request.header("Content-Type")->startsWith("multipart/form-data; boundary="));
    QCOMPARE(request.parts.size(), withImage ? 10 : 9);

    // Looked up by name, so the nine text parts may come in any order among themselves. The values
    // follow from uploadGeneration(): four images become "samples", and the engine and sampler
    // enums become their service names.
    const QMap<QString, QByteArray> expectedText {
        {"prompt", "a red fox oil painting"},
        {"engine", "stable-diffusion-v1-4"},
        {"height", "512"},
        {"width", "768"},
        {"steps", "50"},
        {"samples", "4"},
        {"cfg_scale", "12"},
        {"sampler", "k_euler"},
        {"seed", "9007199254740993"},
    };
    for (qsizetype index = 0; index < 9; ++index) {
        const ReceivedPart &part = request.parts[index];
        QVERIFY2(expectedText.contains(part.name), qPrintable(part.name));
        QCOMPARE(part.content, expectedText.value(part.name));
        // Text parts must be plain form fields, with neither a file name nor a content type.
        QVERIFY(part.fileName.isEmpty());
        QVERIFY(part.contentType.isEmpty());
    }
    if (!withImage) {
        QVERIFY(!request.part(QStringLiteral("imagePrompt")));
        return;
    }
    // The image has to be the last part, after the nine text fields.
    const ReceivedPart &imagePart = request.parts.last();
    QCOMPARE(imagePart.name, QStringLiteral("imagePrompt"));
    QCOMPARE(imagePart.fileName, QStringLiteral("2026-01-05-09-07-03.jpg"));
    QCOMPARE(imagePart.contentType, QStringLiteral("image/jpeg"));
    // Decoding strictly as JPEG shows that the bytes match the declared type. The size is the one
    // preparedForUpload() gives for 4000x3000.
    const QImage sent = QImage::fromData(imagePart.content, "JPEG");
    QCOMPARE(sent.size(), QSize(1024, 768));
}

void TestAPIManager::replyAfterContextIsGoneIsDropped()
{
    // Both replies are held back so that the calls are still open when their owner goes. Neither
    // is bound to a path, and it doesn't matter which request gets which.
    m_server->enqueue(ScriptedReply::json(R"({"success":true})").heldUntilReleased());
    m_server->enqueue(ScriptedReply::json("[]").heldUntilReleased());
    auto *owner = new QObject;
    Outcome generation;
    Outcome catalogue;
    uploadGeneration(generation, halves({600, 600}), owner);
    requestStyles(catalogue, owner);
    // Both requests have to reach the server first; deleting the owner earlier would test calls
    // that were never sent.
    QTRY_COMPARE(m_server->heldCount(), 2);

    delete owner;
    m_server->releaseHeldReplies();
    waitUntilIdle();
    // Neither success nor failure may be reported: the calls end silently.
    QCOMPARE(generation.calls(), 0);
    QCOMPARE(catalogue.calls(), 0);
    // Progress may have been reported while the owner was alive, so the list need not be empty.
    QVERIFY(generation.progress.isEmpty() || generation.progress.last() <= 1.0f);
    QVERIFY(uploadFilesLeft().isEmpty());
}

void TestAPIManager::preparedForUploadSizes_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<qreal>("scale");
    // Expected size in device-independent points. The sides are multiples of 64, none above 1024.
    // For 3000x2000 the long side shrinks to 1024 and the short one to about 682.7, which becomes
    // 704, or 11 times 64. For 4000x3000 the short side is exactly 768, or 12 times 64, and stays.
    QTest::addColumn<QSize>("points");

    QTest::newRow("3000x2000 landscape photo") << QSize(3000, 2000) << 1.0 << QSize(1024, 704);
    QTest::newRow("2000x3000 portrait photo") << QSize(2000, 3000) << 1.0 << QSize(704, 1024);
    QTest::newRow("500x500 is stretched up") << QSize(500, 500) << 1.0 << QSize(512, 512);
    QTest::newRow("4000x3000 keeps 768") << QSize(4000, 3000) << 1.0 << QSize(1024, 768);
    QTest::newRow("1000x1000 is not scaled down") << QSize(1000, 1000) << 1.0 << QSize(1024, 1024);
    QTest::newRow("2048x2048 square") << QSize(2048, 2048) << 1.0 << QSize(1024, 1024);
    // Each side is adjusted on its own, so the proportions may change: 40x100 becomes 64x128.
    QTest::newRow("tiny sides become 64") << QSize(40, 100) << 1.0 << QSize(64, 128);
    QTest::newRow("4000x3000 pixels at scale 2") << QSize(4000, 3000) << 2.0 << QSize(1024, 768);
    // The limit applies to points, not pixels. 1600 pixels at scale 2 are 800 points, below 1024,
    // so nothing shrinks and 800x500 becomes 832x512.
    QTest::newRow("1600x1000 pixels at scale 2 stay 800x500 points")
        << QSize(1600, 1000) << 2.0 << QSize(832, 512);
}

void TestAPIManager::preparedForUploadSizes()
{
    QFETCH(QSize, pixels);
    QFETCH(qreal, scale);
    QFETCH(QSize, points);

    const QImage prepared = APIManager::preparedForUpload(halves(pixels, scale));
    QCOMPARE(prepared.deviceIndependentSize().toSize(), points);
    // For the last row this is 832x512 times 2, so 1664x1024 pixels.
    QCOMPARE(prepared.size(), points * scale);
    QCOMPARE(prepared.devicePixelRatio(), scale);
}

void TestAPIManager::preparedImageIsStretchedWholeAndOpaque()
{
    const QImage prepared = APIManager::preparedForUpload(halves({3000, 2000}));
    QVERIFY(!prepared.hasAlphaChannel());
    // The result is 1024x704, so the samples lie at columns 256 and 768 of row 352, well away from
    // the seam near column 512, where scaling may blend the two colours.
    QCOMPARE(prepared.pixelColor(prepared.width() / 4, prepared.height() / 2), QColor(Qt::red));
    QCOMPARE(prepared.pixelColor(prepared.width() * 3 / 4, prepared.height() / 2), QColor(Qt::blue));

    QImage transparent(200, 100, QImage::Format_ARGB32);
    // Qt's transparent colour is black with zero alpha, so merely dropping the alpha channel would
    // give a black picture. White shows that the image was laid on a background.
    transparent.fill(Qt::transparent);
    const QImage flattened = APIManager::preparedForUpload(transparent);
    QVERIFY(!flattened.hasAlphaChannel());
    QCOMPARE(flattened.pixelColor(10, 10), QColor(Qt::white));
}

void TestAPIManager::asynchronousBody_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("style");

    QTest::newRow("plain") << "a red fox"
                           << "Oil Painting";
    QTest::newRow("quotation marks and backslash") << R"(a "quoted" fox \ with a slash)"
                                                   << R"(Pop "Art")";
    QTest::newRow("line breaks and tab") << "first line\nsecond line\r\n\tindented"
                                         << "Line\nArt";
    // JSON forbids raw control characters inside strings, so each of these must be escaped. The
    // space after every hex escape ends it; without it the "e" of "escape" would be read as
    // another hex digit.
    QTest::newRow("control characters") << QString::fromUtf8("bell \x07 escape \x1b null-ish \x01") << "\b\f";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Füchse im Schnee, 雪の中の狐, ثعلب 🦊")
                               << "Ukiyo-e 浮世絵";
    QTest::newRow("empty") << ""
                           << "";
}

void TestAPIManager::asynchronousBody()
{
    QFETCH(QString, prompt);
    QFETCH(QString, style);

    const QByteArray body = TextToImageRequestBody::json(prompt, style);
    QJsonParseError error;
    // Reading the body back with Qt's parser checks the escaping independently of the code that
    // wrote it.
    const QJsonDocument parsed = QJsonDocument::fromJson(body, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(parsed.object().size(), 2);
    QCOMPARE(parsed.object().value("prompt").toString(), prompt);
    QCOMPARE(parsed.object().value("style").toString(), style);

    const QList<QByteArray> lines = body.split('\n');
    // Line breaks within the prompt or style must be escaped; a raw one would add lines here and
    // break the count of four.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QByteArray("{"));
    // The spacing around the colon differs between the two keys, and both forms are pinned
    // exactly, so the layout can't be tidied without changing this test.
    QVERIFY(lines[1].startsWith(R"(    "prompt" : ")"));
    QVERIFY(lines[1].endsWith(R"(",)"));
    QVERIFY(lines[2].startsWith(R"(    "style":  ")"));
    QCOMPARE(lines[3], QByteArray("}"));
}

void TestAPIManager::asynchronousSubmission()
{
    DeploymentConfig config = DeploymentConfig::current();
    // Submissions use their own base address, apart from backendBaseUrl. The key and flag set here
    // must come back in the APIKEY and Cookie headers checked below.
    config.asyncServiceBaseUrl = m_server->baseUrl();
    config.asyncServiceApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    config.asyncServiceClientFlag = QStringLiteral("fedcba9876543210fedcba9876543210");
    DeploymentConfig::setCurrent(config);
    // The service sets a cookie; the next submission must still carry the flag as its only cookie.
    m_server->enqueue(ScriptedReply::json(R"({"success":true,"images":[]})")
                          .withHeader("Set-Cookie", "session=abc; Path=/"));
    m_server->enqueue(ScriptedReply::json(R"({"success":true,"images":[]})"));

    APIManager::shared().submitTextToImage(QStringLiteral("a \"red\" fox"), QStringLiteral("Oil"));
    QTRY_COMPARE(m_server->receivedCount(), 1);
    // The first reply, with its cookie, must be fully handled before the second submission starts;
    // otherwise the check of the second Cookie header could pass without testing anything.
    QTRY_COMPARE(HttpSession::shared().activeTaskCount(), 0);
    APIManager::shared().submitTextToImage(QStringLiteral("a \"red\" fox"), QStringLiteral("Oil"));
    QTRY_COMPARE(m_server->receivedCount(), 2);
    QCOMPARE(m_server->received().at(1).header("Cookie"),
        QByteArray("ClientFlag=fedcba9876543210fedcba9876543210"));
    const ReceivedRequest request = m_server->received().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QStringLiteral("/api/v1/text2image"));
    QCOMPARE(request.header("APIKEY"), QByteArray("0123456789abcdef0123456789abcdef"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.header("Cookie"), QByteArray("ClientFlag=fedcba9876543210fedcba9876543210"));
    QCOMPARE(
        request.body, TextToImageRequestBody::json(QStringLiteral("a \"red\" fox"), QStringLiteral("Oil")));
    // A request that has arrived may still be waiting for its reply, so its task has to end before
    // cleanup() takes the server away.
    QTRY_COMPARE(HttpSession::shared().activeTaskCount(), 0);
}

// A catalogue longer than any screen can use keeps its first entries, in order.
void TestAPIManager::longCataloguesAreCut()
{
    QJsonArray styles;
    // The count must stay above maximumCatalogueEntries, or nothing is cut. The index in each name
    // shows both the order and the place of the cut.
    for (int index = 0; index < 10'000; ++index)
        styles.append(QJsonObject {{"name", QStringLiteral("Style %1").arg(index)}, {"prompt", "p"}});
    m_server->enqueue(ScriptedReply::json(QJsonDocument(styles).toJson(QJsonDocument::Compact)));

    Outcome result;
    requestStyles(result);
    QTRY_COMPARE(result.calls(), 1);
    QCOMPARE(result.successes, 1);
    QCOMPARE(result.styles.size(), APIManager::maximumCatalogueEntries);
    QCOMPARE(result.styles.first().name, QStringLiteral("Style 0"));
    QCOMPARE(
        result.styles.last().name, QStringLiteral("Style %1").arg(APIManager::maximumCatalogueEntries - 1));
}

void TestAPIManager::oversizedRepliesFail_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("catalogue") << "catalogue";
    QTest::newRow("generation") << "generation";
}

// An endless reply ends in a clear failure, not in the memory running out.
void TestAPIManager::oversizedRepliesFail()
{
    QFETCH(QString, call);

    // Exceeds the limit by 4 MiB, so the client has to give up before the reply is complete.
    m_server->enqueue(ScriptedReply::chunked(HttpSession::defaultMaximumReplyBytes + 4 * 1024 * 1024));
    Outcome result;
    if (call == QLatin1String("catalogue"))
        requestStyles(result);
    else
        uploadGeneration(result);
    // Many megabytes pass through the connection first, so this allows 20 seconds instead of the
    // macro's usual five.
    QTRY_COMPARE_WITH_TIMEOUT(result.calls(), 1, 20'000);
    QCOMPARE(result.failures, 1);
    // The failure is the client's own, so no HTTP status is reported with it.
    QCOMPARE(result.error.statusCode, 0);
    QCOMPARE(result.error.message.value_or(QString()),
        HttpTask::tooLargeDescription(HttpSession::defaultMaximumReplyBytes));
}

// A core application suffices: it supplies the event loop for the waiting macros, and filling a
// QImage needs no window system.
QTEST_GUILESS_MAIN(TestAPIManager)
#include "tst_APIManager.moc"
