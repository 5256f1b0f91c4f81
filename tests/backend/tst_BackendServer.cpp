/*
 * Runs BackendServer on a local port, sends it real HTTP requests and checks the status, headers,
 * JSON and picture bytes that come back. initTestCase starts one shared server, whose client, base
 * address and log serve the tests that need no special setup. Tests that need another
 * configuration, a restart or a fake diffusion server start their own through startServer, with a
 * temporary folder of their own. A function ending in _data fills the rows that the test of the
 * same name fetches. Tests on the shared server also share its data folder, so files made by one
 * test are still there for the next.
 */
#include "BackendTestClient.h"
#include "FakeDiffusionServer.h"
#include "catalogue/CataloguePictures.h"
#include "server/BackendServer.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// The reference backend end to end, in-process on a loopback port: every endpoint's reply parsed
// as strictly as the application parses it, and every limit and check exercised over HTTP.
class TestBackendServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the tests. If a check in it fails, the tests are not run,
    // but cleanupTestCase still is, so that one must cope with a server that was never made.
    void initTestCase();
    void cleanupTestCase();

    void cataloguesHaveTheirShapeAndContent();
    void cataloguePicturesArePaintedAndServed();
    void generationAnswersACutOutModel();
    void generationIsDeterministicPerSeed();
    void generationWithAStartingImage();
    void badRequestsAnswerSuccessFalse_data();
    void badRequestsAnswerSuccessFalse();
    void onlyServerMadePictureNamesAreServed_data();
    void onlyServerMadePictureNamesAreServed();
    void symbolicLinksAmongPicturesAreNeverFollowed_data();
    void symbolicLinksAmongPicturesAreNeverFollowed();
    void picturesCarryCachingHeaders();
    void asyncServiceChecksKeyAndFlag_data();
    void asyncServiceChecksKeyAndFlag();
    void asyncServiceWithoutCredentialsAnswers503();
    void shortLinksSurviveARestart();
    void shortenerAcceptsOnlyWebLinks_data();
    void shortenerAcceptsOnlyWebLinks();
    void addressesFollowPublicUrlOrHost_data();
    void addressesFollowPublicUrlOrHost();
    void oversizedBodiesAreRefused();
    void fullQueueAnswers503();
    void stalledClientIsDisconnected();
    void accessLogKeepsNoSecrets();
    void proxyForwardsToTheDiffusionServer();
    void proxyTurnsUpstreamFailuresIntoReasons_data();
    void proxyTurnsUpstreamFailuresIntoReasons();

private:
    // Takes the configuration by value, so the caller's copy keeps its settings. The server works
    // in dir and does not own it: declare the folder before the server, so that the server is
    // destroyed first. Gives null if the server does not start.
    std::unique_ptr<BackendServer> startServer(BackendConfig config, QTemporaryDir &dir);

    // Data folder of the shared server. Members are destroyed in reverse order, so the folder is
    // removed after the server that works in it.
    QTemporaryDir m_dir;
    std::unique_ptr<BackendServer> m_server;
    std::unique_ptr<BackendTestClient> m_client;
    // Ends with a slash, so the tests append "images/" and the like without a leading one.
    QString m_base;
    // Guards m_log, which the server's log sink fills while the test thread reads or clears it.
    // Both are declared after m_server and so are destroyed before it, which is why
    // cleanupTestCase stops the server explicitly.
    std::mutex m_logMutex;
    QStringList m_log;
};

namespace {

// The rows of asyncServiceChecksKeyAndFlag derive their wrong values from these two. A new key
// must still contain a 0 and a new flag an f, or the replacements there would change nothing and
// the rows would send the right value.
const QString kKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kFlag = QStringLiteral("fedcba9876543210fedcba9876543210");

// A missing member reads as undefined, which is no string, so absent members and numbers both
// fail. Members beyond the list are ignored.
bool allStrings(const QJsonObject &object, const QStringList &members)
{
    for (const QString &member : members) {
        if (!object.value(member).isString())
            return false;
    }
    return true;
}

// Bytes that cannot be decoded give a null image, whose size matches none of the sizes the callers
// compare with. The PNG's text entries are copied out only if a map is passed.
QImage decodePng(const std::string &bytes, QMap<QString, QString> *texts = nullptr)
{
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    if (texts) {
        for (const QString &key : reader.textKeys())
            texts->insert(key, reader.text(key));
    }
    return reader.read();
}

// A plain one-colour picture to upload as the starting image. Callers choose a size that differs
// from the one they request, so that the two can be told apart in the result.
QByteArray jpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 100);
    return bytes;
}

// The asynchronous service's body, laid out exactly as the application writes it.
std::string asyncBody(const QString &prompt, const QString &style)
{
    // Escapes a text as a JSON string by writing it as the only element of an array and cutting
    // off the brackets: ["a"] becomes "a", quotes kept. It needs the compact form, as the indented
    // one puts white space between the brackets and the string.
    auto quoted = [](const QString &text) {
        const QByteArray array = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
        return array.mid(1, array.size() - 2);
    };
    return ("{\n    \"prompt\" : " + quoted(prompt) + ",\n    \"style\":  " + quoted(style) + "\n}")
        .toStdString();
}

} // namespace

// Overwrites host, port and data folder whatever the caller set. Port 0 lets the system choose a
// free one, so a test can run its own server beside the shared one; the real number is read from
// port() after the start.
std::unique_ptr<BackendServer> TestBackendServer::startServer(BackendConfig config, QTemporaryDir &dir)
{
    config.host = QStringLiteral("127.0.0.1");
    config.port = 0;
    config.dataDir = dir.path();
    auto server = std::make_unique<BackendServer>(config);
    if (!server->start()) {
        // The reason is printed here because the caller gets only a null pointer, which it has to
        // check before using the server.
        qWarning("%s", qPrintable(server->errorString()));
        return nullptr;
    }
    return server;
}

void TestBackendServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    BackendConfig config;
    config.asyncApiKey = kKey;
    config.asyncClientFlag = kFlag;
    config.accessLog = true;
    // Must be set before startServer, which takes the configuration by value: a sink assigned to
    // this local afterwards would never be called. It captures this, so the test object has to
    // outlive the running server.
    config.logSink = [this](const QString &line) {
        std::lock_guard lock(m_logMutex);
        m_log.append(line);
    };
    m_server = startServer(config, m_dir);
    QVERIFY(m_server);
    QVERIFY(m_server->port() > 0);
    // The configuration asked for port 0; from here on port() and baseUrl() must give the port
    // that was really bound.
    QCOMPARE(m_server->baseUrl(), QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server->port())));
    m_client = std::make_unique<BackendTestClient>(m_server->baseUrl());
    m_base = m_server->baseUrl().toString();
}

// The client goes first, then the server is stopped while the log and its mutex still exist. The
// last check also passes without a server, so a failed start is reported once, by initTestCase.
void TestBackendServer::cleanupTestCase()
{
    m_client.reset();
    if (m_server)
        m_server->stop();
    QVERIFY(!m_server || !m_server->isRunning());
}

void TestBackendServer::cataloguesHaveTheirShapeAndContent()
{
    // A failed connection, a status other than 200 and a wrong content type all give an empty
    // array, which then fails the minimum size checked after each call. The type is compared as a
    // prefix, so a charset may follow it.
    auto get = [&](const char *path) {
        const auto result = m_client->http().Get(path);
        return result && result->status == 200
                && result->get_header_value("Content-Type").find("application/json") == 0
            ? BackendTestClient::json(result).array()
            : QJsonArray();
    };

    const QJsonArray styles = get("/api/data/styles");
    // The counts in this test are lower limits, so entries can be added to a catalogue without
    // touching it.
    QVERIFY2(styles.size() >= 16, "at least 16 styles");
    QSet<QString> styleNames;
    for (const QJsonValue &value : styles) {
        const QJsonObject style = value.toObject();
        QVERIFY(
            allStrings(style, {QStringLiteral("iconUrl"), QStringLiteral("name"), QStringLiteral("prompt")}));
        QVERIFY(!style.value(QStringLiteral("name")).toString().isEmpty());
        QVERIFY(!style.value(QStringLiteral("prompt")).toString().isEmpty());
        // The address must be absolute and lie under the server's own base, as the client fetches
        // it just as it stands.
        QVERIFY(
            style.value(QStringLiteral("iconUrl")).toString().startsWith(m_base + QStringLiteral("images/")));
        styleNames.insert(style.value(QStringLiteral("name")).toString());
    }
    // Names must be unique, since the asynchronous service picks a style by its name. With one
    // name used twice, 16 styles would leave 15 names in the set and the comparison would fail.
    QCOMPARE(styleNames.size(), styles.size());

    const QJsonArray prompts = get("/api/data/prompts");
    QVERIFY2(prompts.size() >= 60, "at least 60 random prompts");
    for (const QJsonValue &value : prompts) {
        QVERIFY(allStrings(value.toObject(), {QStringLiteral("prompt")}));
        // Eleven characters are the shortest prompt that passes; this catches empty or stub
        // entries.
        QVERIFY(value.toObject().value(QStringLiteral("prompt")).toString().size() > 10);
    }

    const QJsonArray enhancers = get("/api/data/enhancers");
    QVERIFY2(enhancers.size() >= 40, "at least 40 modifiers");
    QSet<QString> categories;
    for (const QJsonValue &value : enhancers) {
        QVERIFY(allStrings(value.toObject(),
            {QStringLiteral("name"), QStringLiteral("prompt"), QStringLiteral("category")}));
        categories.insert(value.toObject().value(QStringLiteral("category")).toString());
    }
    QVERIFY2(categories.size() >= 6, "in at least 6 categories");

    const QJsonArray ideas = get("/api/data/ideas");
    QVERIFY2(ideas.size() >= 16, "at least 16 ideas");
    QSet<QString> sizes;
    QSet<QString> pictures;
    for (const QJsonValue &value : ideas) {
        const QJsonObject idea = value.toObject();
        // Numbers travel as strings in this catalogue: a width has to be "512", and a plain 512
        // would fail here.
        QVERIFY(allStrings(idea,
            {QStringLiteral("cfgScale"), QStringLiteral("height"), QStringLiteral("imgSrc"),
                QStringLiteral("model"), QStringLiteral("prompt"), QStringLiteral("samples"),
                QStringLiteral("seed"), QStringLiteral("steps"), QStringLiteral("width")}));
        sizes.insert(idea.value(QStringLiteral("width")).toString() + u'x'
            + idea.value(QStringLiteral("height")).toString());
        pictures.insert(idea.value(QStringLiteral("imgSrc")).toString());
        QVERIFY(
            idea.value(QStringLiteral("model")).toString().startsWith(QLatin1String("Stable Diffusion v")));
    }
    // At least one idea is needed in each of the square, upright and wide formats.
    // cataloguePicturesArePaintedAndServed relies on one that is 768 high.
    QVERIFY(sizes.contains(QStringLiteral("512x512")));
    QVERIFY(sizes.contains(QStringLiteral("512x768")));
    QVERIFY(sizes.contains(QStringLiteral("768x512")));
    // Two ideas sharing a picture address would make the set smaller than the list.
    QCOMPARE(pictures.size(), ideas.size());
}

void TestBackendServer::cataloguePicturesArePaintedAndServed()
{
    const QJsonArray ideas = BackendTestClient::json(m_client->http().Get("/api/data/ideas")).array();
    QJsonObject tall;
    for (const QJsonValue &value : ideas) {
        // The height is compared as a string, as the catalogue sends it. The last match wins;
        // which one it is does not matter, because the width expected below is read from the same
        // entry.
        if (value.toObject().value(QStringLiteral("height")) == QStringLiteral("768"))
            tall = value.toObject();
    }
    QVERIFY(!tall.isEmpty());
    const auto idea = m_client->fetch(tall.value(QStringLiteral("imgSrc")).toString());
    QVERIFY(idea);
    QCOMPARE(idea->status, 200);
    QCOMPARE(idea->get_header_value("Content-Type"), std::string("image/png"));
    QCOMPARE(
        decodePng(idea->body).size(), QSize(tall.value(QStringLiteral("width")).toString().toInt(), 768));
    // Painted once, then served from the data folder: the same bytes again.
    const auto again = m_client->fetch(tall.value(QStringLiteral("imgSrc")).toString());
    // Compares bytes, not just the size, so a second painting that came out differently would be
    // noticed.
    QCOMPARE(again->body, idea->body);

    const QJsonArray styles = BackendTestClient::json(m_client->http().Get("/api/data/styles")).array();
    const auto icon = m_client->fetch(styles.first().toObject().value(QStringLiteral("iconUrl")).toString());
    QCOMPARE(icon->status, 200);
    // Style icons are square whatever the format of the ideas, and the first one stands for the
    // rest here.
    QCOMPARE(decodePng(icon->body).size(), QSize(512, 512));
}

void TestBackendServer::generationAnswersACutOutModel()
{
    // The clock is read on both sides of the request. Server and test share one process and one
    // clock, so the dates in the reply must lie between the two readings without any tolerance.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // Asks for three pictures of 192 by 128 with seed 0. Zero leaves the choice to the server, so
    // the reply must name a real seed for each picture.
    const auto result = m_client->generate(
        BackendTestClient::generation(QStringLiteral("a lighthouse at night No Style"), 192, 128, 3, 0));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const QJsonObject reply = BackendTestClient::json(result).object();
    QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(true));
    const QJsonArray images = reply.value(QStringLiteral("images")).toArray();
    QCOMPARE(images.size(), 3);
    QSet<QString> seeds;
    QSet<QString> urls;
    for (const QJsonValue &value : images) {
        const QJsonObject image = value.toObject();
        QVERIFY(image.value(QStringLiteral("url")).isString());
        const QString url = image.value(QStringLiteral("url")).toString();
        // The base address is escaped because its dots would otherwise match any character. The
        // name must be exactly 32 lower-case hexadecimal digits, the form in which the server
        // names generated pictures.
        QVERIFY2(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(m_base)
                     + QStringLiteral("images/[0-9a-f]{32}\\.png$"))
                     .match(url)
                     .hasMatch(),
            qPrintable(url));
        // date: an integer in milliseconds since 1970, from the time of the request.
        QVERIFY(image.value(QStringLiteral("date")).isDouble());
        const qint64 date = image.value(QStringLiteral("date")).toInteger();
        QVERIFY(date >= before && date <= after);
        const QJsonObject data = image.value(QStringLiteral("data")).toObject();
        // Unlike the date, the settings come back as strings, numbers included, so the comparisons
        // below are with "192" and not 192.
        QVERIFY(allStrings(data,
            {QStringLiteral("height"), QStringLiteral("width"), QStringLiteral("cfg_scale"),
                QStringLiteral("samples"), QStringLiteral("seed"), QStringLiteral("engine"),
                QStringLiteral("sampler"), QStringLiteral("steps"), QStringLiteral("prompt")}));
        QCOMPARE(data.value(QStringLiteral("width")).toString(), QStringLiteral("192"));
        QCOMPARE(data.value(QStringLiteral("height")).toString(), QStringLiteral("128"));
        QCOMPARE(data.value(QStringLiteral("samples")).toString(), QStringLiteral("3"));
        QCOMPARE(data.value(QStringLiteral("engine")).toString(), QStringLiteral("stable-diffusion-v1-5"));
        // Echoed without the None style's marker.
        QCOMPARE(data.value(QStringLiteral("prompt")).toString(), QStringLiteral("a lighthouse at night"));
        // The 0 of the request must not be echoed: with it the user could not ask for the same
        // picture again.
        QVERIFY(data.value(QStringLiteral("seed")).toString() != QStringLiteral("0"));
        seeds.insert(data.value(QStringLiteral("seed")).toString());
        urls.insert(url);

        // The PNG carries its settings as text entries. Comparing them with the reply shows that
        // each address leads to the picture made with the seed listed beside it, not to another of
        // the three.
        QMap<QString, QString> texts;
        const auto picture = m_client->fetch(url);
        QCOMPARE(picture->status, 200);
        QCOMPARE(decodePng(picture->body, &texts).size(), QSize(192, 128));
        QCOMPARE(texts.value(QStringLiteral("seed")), data.value(QStringLiteral("seed")).toString());
        QCOMPARE(texts.value(QStringLiteral("prompt")), QStringLiteral("a lighthouse at night"));
        QCOMPARE(texts.value(QStringLiteral("steps")), QStringLiteral("30"));
    }
    // A seed or an address used twice would leave fewer than three entries in the set.
    QCOMPARE(seeds.size(), 3);
    QCOMPARE(urls.size(), 3);
}

void TestBackendServer::generationIsDeterministicPerSeed()
{
    // Goes the whole way for one seed, from the request through the address in the reply to the
    // stored file, and gives the file's bytes.
    auto firstPicture = [&](qint64 seed) {
        const auto result = m_client->generate(
            BackendTestClient::generation(QStringLiteral("snowy forest, oil painting"), 128, 128, 1, seed));
        const QString url = BackendTestClient::json(result)
                                .object()
                                .value(QStringLiteral("images"))
                                .toArray()
                                .first()
                                .toObject()
                                .value(QStringLiteral("url"))
                                .toString();
        return m_client->fetch(url)->body;
    };
    // The same seed is sent twice, then its neighbour. As whole files are compared, the PNG
    // encoding and its text entries have to be repeatable too: a time stamp written into the file
    // would break the first comparison.
    const std::string a = firstPicture(31337);
    const std::string b = firstPicture(31337);
    const std::string c = firstPicture(31338);
    // Two empty bodies would compare equal, so that case is ruled out first.
    QVERIFY(!a.empty());
    QVERIFY2(a == b, "the same request and seed give the same bytes");
    QVERIFY2(a != c, "another seed gives another picture");
}

void TestBackendServer::generationWithAStartingImage()
{
    // The uploaded picture is 1024 by 704 and the form asks for 256 by 192, which is another shape
    // as well. The result must follow the form and not the upload.
    const auto result = m_client->generate(
        BackendTestClient::generation(QStringLiteral("a harbor"), 256, 192, 1, 9), jpeg(QSize(1024, 704)));
    const QJsonObject reply = BackendTestClient::json(result).object();
    QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(true));
    const QString url = reply.value(QStringLiteral("images"))
                            .toArray()
                            .first()
                            .toObject()
                            .value(QStringLiteral("url"))
                            .toString();
    QCOMPARE(decodePng(m_client->fetch(url)->body).size(), QSize(256, 192));
}

// Each row spoils one field of an otherwise valid form and names words the reason must contain. An
// empty field name selects the last case, where the body is no form at all.
void TestBackendServer::badRequestsAnswerSuccessFalse_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("mentions");

    QTest::newRow("engine not available yet") << "engine"
                                              << "stable-inpainting-v1-0"
                                              << "not available yet";
    // 100 lies between 64 and 128, well within sensible widths, so only the rule about multiples
    // can refuse it.
    QTest::newRow("width not a multiple of 64") << "width"
                                                << "100"
                                                << "multiple of 64";
    QTest::newRow("steps out of range") << "steps"
                                        << "500"
                                        << "10 to 150";
    QTest::newRow("not a multipart form") << ""
                                          << ""
                                          << "multipart form";
}

void TestBackendServer::badRequestsAnswerSuccessFalse()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, mentions);
    // Starts from a form that is valid as it stands, so a refusal can come only from the one field
    // replaced below.
    auto fields = BackendTestClient::generation(QStringLiteral("x"), 64, 64, 1, 1);
    fields[field] = value;
    // In the row without a field name the altered form is not used: a JSON body is posted straight
    // to the endpoint instead.
    const auto result = field.isEmpty()
        ? m_client->http().Post("/generate/v2/prompt", "{\"prompt\":\"x\"}", "application/json")
        : m_client->generate(fields);
    QVERIFY(result);
    // HTTP 200 with success false, so the user reads the reason rather than a transport error.
    QCOMPARE(result->status, 200);
    const QJsonObject reply = BackendTestClient::json(result).object();
    QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(false));
    QVERIFY(reply.value(QStringLiteral("error")).isString());
    QVERIFY2(reply.value(QStringLiteral("error")).toString().contains(mentions),
        qPrintable(reply.value(QStringLiteral("error")).toString()));
    // A refused request must not carry an images member, not even an empty one.
    QVERIFY(!reply.contains(QStringLiteral("images")));
}

// Each path must get a 404. Dots and slashes occur both plain and percent-encoded, because a check
// made before decoding would see only %2e%2e. The last two rows are well formed and fail only
// because no such picture exists.
void TestBackendServer::onlyServerMadePictureNamesAreServed_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("dot dot") << "/images/../links.tsv";
    QTest::newRow("encoded dot dot") << "/images/%2e%2e/links.tsv";
    QTest::newRow("encoded slashes") << "/images/..%2F..%2Fetc%2Fpasswd";
    QTest::newRow("encoded traversal to a png") << "/images/%2e%2e%2fcatalogue-v1%2fstyle-anime.png";
    QTest::newRow("double extension") << "/images/style-anime.png.png";
    QTest::newRow("capital letters") << "/images/STYLE-ANIME.png";
    QTest::newRow("dot in name") << "/images/style.anime.png";
    QTest::newRow("nested folder") << "/images/catalogue-v1/style-anime.png";
    QTest::newRow("empty name") << "/images/.png";
    QTest::newRow("encoded nul") << "/images/style-anime%00.png";
    QTest::newRow("well formed but never made") << "/images/0123456789abcdef0123456789abcdef.png";
    QTest::newRow("not a catalogue picture") << "/images/style-no-such-style.png";
}

void TestBackendServer::onlyServerMadePictureNamesAreServed()
{
    QFETCH(QString, path);
    // The data folder holds files a path could aim at.
    QVERIFY(m_client->http().Get("/api-create.php?url=https://tolvane.ai/app"));
    const auto result = m_client->http().Get(path.toStdString());
    QVERIFY(result);
    QCOMPARE(result->status, 404);
    // The address shortened above serves as a marker: if it turned up in the body, the path would
    // have reached the link store.
    QVERIFY(result->body.find("tolvane") == std::string::npos);
}

void TestBackendServer::symbolicLinksAmongPicturesAreNeverFollowed_data()
{
    // The folder is relative to the shared data folder. The catalogue row builds its name from the
    // painter's version, so the link is placed where the server looks; in a folder it does not
    // use, the row would pass without the link ever being met.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");

    QTest::newRow("generated picture") << "images"
                                       << "0123456789abcdef0123456789abcdff" << 404;
    // A catalogue picture behind a link is painted afresh, and the link replaced, not written through.
    QTest::newRow("catalogue picture")
        << QStringLiteral("catalogue-v%1").arg(CataloguePictures::painterVersion) << "style-anime" << 200;
}

// A link in the data folder could reach any file of the machine, to serve or to overwrite it.
void TestBackendServer::symbolicLinksAmongPicturesAreNeverFollowed()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(int, status);

    // A second temporary folder, so the link leads out of the server's data folder altogether.
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("secret.png"));
    // A real PNG, so that nothing but the link itself is a reason not to serve it. At 4 by 4 it
    // cannot be mistaken for a catalogue picture of 512 by 512.
    QImage marker(4, 4, QImage::Format_RGB32);
    marker.fill(Qt::magenta);
    QVERIFY(marker.save(secret, "PNG"));
    QFile secretFile(secret);
    QVERIFY(secretFile.open(QIODevice::ReadOnly));
    // Kept to compare twice: with the reply, to see that the file was not served, and with the
    // file afterwards, to see that it was not written to.
    const QByteArray secretBytes = secretFile.readAll();
    secretFile.close();

    // The folder may not exist yet when this test runs alone; mkpath also succeeds if it does.
    QVERIFY(QDir().mkpath(m_dir.filePath(folder)));
    const QString link = m_dir.filePath(folder + u'/' + name + QStringLiteral(".png"));
    // An earlier request may already have painted this picture, and QFile::link does not replace
    // an existing file. The result is ignored, as there may be nothing to remove.
    QFile::remove(link);
    QVERIFY(QFile::link(secret, link));

    const auto result = m_client->http().Get(("/images/" + name + ".png").toStdString());
    QVERIFY(result);
    QCOMPARE(result->status, status);
    QVERIFY(QByteArray::fromStdString(result->body) != secretBytes);
    // Also rules out a body that holds the file's bytes with something before or after them, which
    // the comparison above would let through.
    QVERIFY(result->body.find(secretBytes.toStdString()) == std::string::npos);
    // Opened again to read what is on the disk now. A picture painted through the link would have
    // changed these bytes although the reply looked right.
    QVERIFY(secretFile.open(QIODevice::ReadOnly));
    QCOMPARE(secretFile.readAll(), secretBytes);
    if (status == 200)
        QCOMPARE(decodePng(result->body).size(), QSize(512, 512));
}

void TestBackendServer::picturesCarryCachingHeaders()
{
    const auto generated
        = m_client->generate(BackendTestClient::generation(QStringLiteral("dunes"), 64, 64, 1, 5));
    const QString url = BackendTestClient::json(generated)
                            .object()
                            .value(QStringLiteral("images"))
                            .toArray()
                            .first()
                            .toObject()
                            .value(QStringLiteral("url"))
                            .toString();
    const auto picture = m_client->fetch(url);
    QCOMPARE(picture->status, 200);
    QVERIFY(picture->get_header_value("Cache-Control").find("max-age=") != std::string::npos);
    const std::string etag = picture->get_header_value("ETag");
    QVERIFY(!etag.empty());
    // The client wants only a path, so the host is cut off the address. The tag goes back exactly
    // as received, quotes included, since the server compares it with its own.
    const auto unchanged = m_client->http().Get(QUrl(url).path().toStdString(), {{"If-None-Match", etag}});
    QCOMPARE(unchanged->status, 304);
    // A 304 tells the client to use the copy it has, so it comes without a body.
    QVERIFY(unchanged->body.empty());
}

// Only the right key together with the right flag gives 200. Every other row has one of the two
// wrong, missing, misnamed or cut short and must get 401.
void TestBackendServer::asyncServiceChecksKeyAndFlag_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("cookie");
    QTest::addColumn<int>("status");

    QTest::newRow("key and flag") << kKey << QStringLiteral("ClientFlag=") + kFlag << 200;
    QTest::newRow("flag among other cookies")
        << kKey << QStringLiteral("theme=dark; ClientFlag=") + kFlag + QStringLiteral("; x=1") << 200;
    // Replacing characters keeps the length, so this row and the next test the content of the
    // comparison and not just its length.
    QTest::newRow("wrong key") << QString(kKey).replace(u'0', u'1') << QStringLiteral("ClientFlag=") + kFlag
                               << 401;
    QTest::newRow("wrong flag") << kKey << QStringLiteral("ClientFlag=") + QString(kFlag).replace(u'f', u'e')
                                << 401;
    QTest::newRow("no key") << QString() << QStringLiteral("ClientFlag=") + kFlag << 401;
    QTest::newRow("no cookie") << kKey << QString() << 401;
    QTest::newRow("flag under another name") << kKey << QStringLiteral("Flag=") + kFlag << 401;
    // 31 of the 32 characters: a comparison that stopped at the end of the shorter text would
    // accept this key.
    QTest::newRow("key as a prefix only") << kKey.left(31) << QStringLiteral("ClientFlag=") + kFlag << 401;
}

void TestBackendServer::asyncServiceChecksKeyAndFlag()
{
    QFETCH(QString, key);
    QFETCH(QString, cookie);
    QFETCH(int, status);
    httplib::Headers headers;
    // An empty column means that the header is left out, not that it is sent without a value.
    if (!key.isEmpty())
        headers.insert({"APIKEY", key.toStdString()});
    if (!cookie.isEmpty())
        headers.insert({"Cookie", cookie.toStdString()});
    // The prompt contains quotes and a line break, so it passes only if asyncBody escapes it and
    // the server undoes the escaping; the echoed prompt is checked further down.
    const auto result = m_client->http().Post("/api/v1/text2image", headers,
        asyncBody(QStringLiteral("a \"quoted\"\nlighthouse"), QStringLiteral("Oil Painting")),
        "application/json");
    QVERIFY(result);
    QCOMPARE(result->status, status);
    const QJsonObject reply = BackendTestClient::json(result).object();
    // These four members are required in refusals as well as in successes, so they are checked
    // before the two cases part.
    QVERIFY(reply.value(QStringLiteral("code")).isDouble());
    QVERIFY(reply.value(QStringLiteral("msg")).isString());
    QVERIFY(reply.value(QStringLiteral("time")).isDouble());
    QVERIFY(reply.value(QStringLiteral("success")).isBool());
    if (status != 200) {
        QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(false));
        QVERIFY(!reply.contains(QStringLiteral("images")));
        return;
    }
    QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(true));
    QVERIFY(reply.value(QStringLiteral("data")).isDouble());
    const QJsonArray images = reply.value(QStringLiteral("images")).toArray();
    // The body of this service has no field for a number of pictures; one request makes one.
    QCOMPARE(images.size(), 1);
    const QJsonObject data = images.first().toObject().value(QStringLiteral("data")).toObject();
    // The style arrives by name; its prompt text is what the picture is made from.
    QVERIFY(data.value(QStringLiteral("prompt"))
                .toString()
                .startsWith(QStringLiteral("a \"quoted\"\nlighthouse, oil painting")));
    QCOMPARE(m_client->fetch(images.first().toObject().value(QStringLiteral("url")).toString())->status, 200);
}

void TestBackendServer::asyncServiceWithoutCredentialsAnswers503()
{
    QTemporaryDir dir;
    // A default configuration names neither key nor flag. The service must then answer 503, which
    // sets a service that is not set up apart from the 401 a wrong key gets on one that is.
    auto server = startServer(BackendConfig(), dir);
    QVERIFY(server);
    BackendTestClient client(server->baseUrl());
    const auto result = client.http().Post("/api/v1/text2image", {{"APIKEY", ""}, {"Cookie", "ClientFlag="}},
        asyncBody(QStringLiteral("x"), QStringLiteral("None")), "application/json");
    QCOMPARE(result->status, 503);
    QCOMPARE(BackendTestClient::json(result).object().value(QStringLiteral("success")), QJsonValue(false));
}

void TestBackendServer::shortLinksSurviveARestart()
{
    QTemporaryDir dir;
    const std::string storePage = "https://tolvane.ai/app";
    const std::string withQuery = "https://tolvane.ai/app?ref=share&lang=en";
    QString shortLink;
    QString otherLink;
    {
        // Lives only in this block: the first server is stopped and destroyed before the second
        // one opens the same folder, so the second can know the links only from what was stored
        // there.
        auto server = startServer(BackendConfig(), dir);
        QVERIFY(server);
        BackendTestClient client(server->baseUrl());
        // As the application sends its store page: appended unencoded.
        const auto created = client.http().Get("/api-create.php?url=" + storePage);
        QCOMPARE(created->status, 200);
        QVERIFY(created->get_header_value("Content-Type").find("text/plain") == 0);
        shortLink = QString::fromStdString(created->body);
        QVERIFY2(
            QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(server->baseUrl().toString())
                + QStringLiteral("s/[A-Za-z0-9]+$"))
                .match(shortLink)
                .hasMatch(),
            qPrintable(shortLink));
        // The same link, encoded, gets the same short link.
        const auto again = client.http().Get("/api-create.php?url=https%3A%2F%2Ftolvane.ai%2Fapp");
        QCOMPARE(QString::fromStdString(again->body), shortLink);
        // A link with its own query must come encoded (a second '?' is no valid request line).
        const auto other = client.http().Get(
            "/api-create.php?url=https%3A%2F%2Ftolvane.ai%2Fapp%3Fref%3Dshare%26lang%3Den");
        QCOMPARE(other->status, 200);
        QVERIFY(QString::fromStdString(other->body) != shortLink);
        otherLink = QString::fromStdString(other->body);
        server->stop();
    }
    // The system may give the restarted server another port, so only the path of each short link
    // is used below; the full address could still point to the old port.
    auto restarted = startServer(BackendConfig(), dir);
    QVERIFY(restarted);
    BackendTestClient client(restarted->baseUrl());
    const auto followed = client.http().Get(QUrl(shortLink).path().toStdString());
    // The redirect itself is what is checked, so the client must not follow it.
    QCOMPARE(followed->status, 302);
    QCOMPARE(followed->get_header_value("Location"), storePage);
    const auto followedOther = client.http().Get(QUrl(otherLink).path().toStdString());
    // The link was sent percent-encoded but has to come back decoded, with its ? and & in place.
    QCOMPARE(followedOther->get_header_value("Location"), withQuery);
    QCOMPARE(client.http().Get("/s/neverMade")->status, 404);
}

// Other schemes, an address without a host, plain text and a missing url parameter must all get
// 400. The last row, with an encoded line break, is judged separately in the test.
void TestBackendServer::shortenerAcceptsOnlyWebLinks_data()
{
    QTest::addColumn<QString>("query");

    QTest::newRow("ftp") << "url=ftp://files.example/a";
    QTest::newRow("script") << "url=javascript:alert(1)";
    QTest::newRow("file") << "url=file:///etc/passwd";
    QTest::newRow("no host") << "url=https://";
    QTest::newRow("not a link") << "url=hello";
    QTest::newRow("no url") << "link=https://tolvane.ai/";
    QTest::newRow("header injection") << "url=https://tolvane.ai/%0d%0aSet-Cookie:%20x=1";
}

void TestBackendServer::shortenerAcceptsOnlyWebLinks()
{
    QFETCH(QString, query);
    const auto result = m_client->http().Get(("/api-create.php?" + query).toStdString());
    QVERIFY(result);
    // For this row both outcomes are allowed. A refusal ends the test; if a short link was made,
    // following it must give a single clean Location header, without the cookie that a real line
    // break would have added.
    if (query.contains(QLatin1String("%0d%0a"))) {
        // Accepted only in encoded form: the redirect can never carry a line break.
        if (result->status == 200) {
            const auto followed
                = m_client->http().Get(QUrl(QString::fromStdString(result->body)).path().toStdString());
            QCOMPARE(followed->status, 302);
            QVERIFY(followed->get_header_value("Location").find('\n') == std::string::npos);
            QVERIFY(!followed->has_header("Set-Cookie"));
        }
        return;
    }
    QCOMPARE(result->status, 400);
    // The refusal is shown to a user, so it has to say which kind of link is accepted.
    QVERIFY(result->body.find("http") != std::string::npos);
}

// A configured public address wins; otherwise the Host header decides, provided it looks like a
// plain host and port; failing that, the server uses the address it listens on.
void TestBackendServer::addressesFollowPublicUrlOrHost_data()
{
    QTest::addColumn<QString>("publicUrl");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("expectedBase"); // {port} stands for the server's port

    // Configured without a closing slash and expected with one, since picture paths are appended
    // directly.
    QTest::newRow("configured public url") << "https://pictures.example.org/tolvane"
                                           << ""
                                           << "https://pictures.example.org/tolvane/";
    // Port 8787 is not the one the server listens on, so finding it in the reply proves that the
    // address was taken from the header.
    QTest::newRow("from the Host header") << ""
                                          << "phone.local:8787"
                                          << "http://phone.local:8787/";
    QTest::newRow("ipv6 host") << ""
                               << "[::1]:8787"
                               << "http://[::1]:8787/";
    QTest::newRow("host with a path is not trusted") << ""
                                                     << "evil.example/<script>"
                                                     << "http://127.0.0.1:{port}/";
    QTest::newRow("host with a quote is not trusted") << ""
                                                      << "evil\".example"
                                                      << "http://127.0.0.1:{port}/";
}

void TestBackendServer::addressesFollowPublicUrlOrHost()
{
    QFETCH(QString, publicUrl);
    QFETCH(QString, host);
    QFETCH(QString, expectedBase);
    QTemporaryDir dir;
    BackendConfig config;
    // An empty text gives an empty QUrl, which counts as no public address configured.
    config.publicUrl = QUrl(publicUrl);
    auto server = startServer(config, dir);
    QVERIFY(server);
    BackendTestClient client(server->baseUrl());
    httplib::Headers headers;
    // Without this header the client sends its own Host, the server's real address. In the first
    // row the configured address must win over it.
    if (!host.isEmpty())
        headers.insert({"Host", host.toStdString()});
    const auto result = client.http().Get("/api/data/styles", headers);
    QCOMPARE(result->status, 200);
    const QString icon = BackendTestClient::json(result)
                             .array()
                             .first()
                             .toObject()
                             .value(QStringLiteral("iconUrl"))
                             .toString();
    // The port is known only once the server runs, so the placeholder cannot be filled in where
    // the rows are written.
    expectedBase.replace(QStringLiteral("{port}"), QString::number(server->port()));
    QVERIFY2(icon.startsWith(expectedBase + QStringLiteral("images/style-")), qPrintable(icon));
}

void TestBackendServer::oversizedBodiesAreRefused()
{
    auto fields = BackendTestClient::form(BackendTestClient::generation(QStringLiteral("x"), 64, 64, 1, 1));
    // The picture part alone is one byte over 20 MiB, 20,971,521 bytes; the part headers and the
    // other fields come on top of that.
    fields.push_back({"imagePrompt", std::string(20 * 1024 * 1024 + 1, 'x'), "big.jpg", "image/jpeg"});
    const auto result = m_client->http().Post("/generate/v2/prompt", fields);
    QVERIFY(result);
    QCOMPARE(result->status, 413);
    // The server is still there for the next request.
    BackendTestClient fresh(m_server->baseUrl());
    // A fresh client, because the server may have closed the first one's connection when it
    // refused the body.
    QCOMPARE(fresh.http().Get("/api/data/prompts")->status, 200);
}

void TestBackendServer::fullQueueAnswers503()
{
    FakeDiffusionServer upstream;
    // Held requests stay unanswered until release(), so the first generation occupies its place
    // for as long as the test needs.
    upstream.setMode(FakeDiffusionServer::Mode::Hold);
    QTemporaryDir dir;
    BackendConfig config;
    config.diffusionServers = {upstream.url()};
    // One place to run and none to wait in: while the first generation is held, a second must be
    // turned away at once.
    config.maxRunningGenerations = 1;
    config.maxQueuedGenerations = 0;
    auto server = startServer(config, dir);
    QVERIFY(server);

    // Filled by the thread and read only after join(), so it needs no lock.
    std::optional<httplib::Result> first;
    std::thread running([&] {
        BackendTestClient client(server->baseUrl());
        first.emplace(client.generate(BackendTestClient::generation(QStringLiteral("x"), 64, 64, 1, 1)));
    });
    // The second request may go out only when the first has reached the diffusion server. Sent
    // earlier, it could take the only place itself, and the wrong one of the two would be refused.
    QVERIFY(upstream.waitForRequests(1));
    BackendTestClient client(server->baseUrl());
    const auto second = client.generate(BackendTestClient::generation(QStringLiteral("y"), 64, 64, 1, 1));
    // The held request is let go and the thread joined before anything is checked: a failing
    // QVERIFY returns at once, and destroying a thread that is still joinable ends the whole
    // program.
    upstream.release();
    running.join();
    QVERIFY(second);
    QCOMPARE(second->status, 503);
    const QJsonObject reply = BackendTestClient::json(second).object();
    QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(false));
    QVERIFY(reply.value(QStringLiteral("error")).toString().contains(QLatin1String("busy")));
    // Two questions in one: whether the thread stored a result, and whether that result holds a
    // response rather than a connection error.
    QVERIFY(first && *first);
    QCOMPARE((*first)->status, 200);
}

void TestBackendServer::stalledClientIsDisconnected()
{
    QTemporaryDir dir;
    BackendConfig config;
    config.readTimeoutSeconds = 1;
    auto server = startServer(config, dir);
    QVERIFY(server);
    // A bare socket is used because an HTTP client would send the complete body it announces.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(server->port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // Headers promise a body that never comes.
    const char partial[]
        = "POST /generate/v2/prompt HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\nprompt=";
    // Sends the headers and 7 of the 1000 promised bytes. The 1 is taken off so that the closing
    // null of the C string is not sent as well.
    QVERIFY(::send(fd, partial, sizeof partial - 1, 0) > 0);
    QElapsedTimer waited;
    waited.start();
    // The server gives up: it answers with an error status or closes the connection.
    pollfd watch {fd, POLLIN, 0};
    // Returns 1 when there is something to read, which includes a closed connection, and 0 after
    // ten seconds of silence. The wait keeps recv from blocking for good if the server never gives
    // up.
    QCOMPARE(::poll(&watch, 1, 10000), 1);
    // Zeroed, and read one byte short of its size, so the text is always terminated for the
    // comparison and the failure message.
    char buffer[512] = {};
    const ssize_t got = ::recv(fd, buffer, sizeof buffer - 1, 0);
    ::close(fd);
    // 0 means that the server closed the connection and -1 that it was reset; otherwise the reply
    // must begin with a 4xx status.
    QVERIFY2(got <= 0 || QByteArray(buffer).startsWith("HTTP/1.1 4"), buffer);
    // The limit is configured as one second. Five leave room for a slow machine and still show
    // that this setting, and not a longer default, ended the wait.
    QVERIFY2(waited.elapsed() < 5000, qPrintable(QString::number(waited.elapsed())));
}

void TestBackendServer::accessLogKeepsNoSecrets()
{
    {
        // The lock has its own block so that it is released before the requests go out: the log
        // sink takes the same mutex and would wait for it while this thread waits for the reply.
        std::lock_guard lock(m_logMutex);
        m_log.clear();
    }
    m_client->http().Get("/api-create.php?url=https://secret.example/path%3Ftoken%3Dhunter2");
    m_client->http().Post("/api/v1/text2image",
        {{"APIKEY", kKey.toStdString()}, {"Cookie", "ClientFlag=" + kFlag.toStdString()}},
        asyncBody(QStringLiteral("private prompt words"), QStringLiteral("None")), "application/json");
    m_client->http().Get("/api/data/nothing");
    // Gives a copy made under the lock, so the checks can read it while the server may still be
    // logging.
    auto lines = [this] {
        std::lock_guard lock(m_logMutex);
        return m_log;
    };
    // A line can be written after its reply has arrived, so the count is retried for a while
    // instead of being checked once. Three requests must give exactly three lines.
    QTRY_COMPARE(lines().size(), 3);
    const QString all = lines().join(u'\n');
    // The path is followed directly by the status, so the query with the link in it was left out.
    QVERIFY2(all.contains(QLatin1String("GET /api-create.php 200")), qPrintable(all));
    QVERIFY2(all.contains(QLatin1String("POST /api/v1/text2image 200")), qPrintable(all));
    QVERIFY2(all.contains(QLatin1String("GET /api/data/nothing 404")), qPrintable(all));
    // A line ends with the duration to one decimal, such as 12.3ms.
    QVERIFY(QRegularExpression(QStringLiteral("\\d+\\.\\dms$")).match(lines().first()).hasMatch());
    // Covers each place where something private was sent: the key in a header, the flag in a
    // cookie, the link in a query and the prompt in a body.
    for (const QString &secret : {kKey, kFlag, QStringLiteral("hunter2"), QStringLiteral("secret.example"),
             QStringLiteral("private prompt")})
        QVERIFY2(!all.contains(secret), qPrintable(secret));
}

void TestBackendServer::proxyForwardsToTheDiffusionServer()
{
    FakeDiffusionServer upstream;
    QTemporaryDir dir;
    BackendConfig config;
    // With a diffusion server configured, generations are passed on to it instead of being painted
    // by the backend itself.
    config.diffusionServers = {upstream.url()};
    auto server = startServer(config, dir);
    QVERIFY(server);
    BackendTestClient client(server->baseUrl());

    auto fields = BackendTestClient::generation(QStringLiteral("a red barn"), 512, 768, 2, 0);
    // The application's name for the sampler differs from the diffusion server's, so the backend
    // has to translate it; "Euler a" is expected in the forwarded request below.
    fields[QStringLiteral("sampler")] = QStringLiteral("k_euler_ancestral");
    fields[QStringLiteral("cfg_scale")] = QStringLiteral("9");
    const auto result = client.generate(fields);
    QCOMPARE(result->status, 200);
    const QJsonObject reply = BackendTestClient::json(result).object();
    QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(true));
    const QJsonArray images = reply.value(QStringLiteral("images")).toArray();
    QCOMPARE(images.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject image = images[i].toObject();
        // Seeds as the upstream reports them.
        QCOMPARE(image.value(QStringLiteral("data")).toObject().value(QStringLiteral("seed")).toString(),
            QString::number(5000 + i));
        const auto picture = client.fetch(image.value(QStringLiteral("url")).toString());
        QCOMPARE(picture->status, 200);
        // Byte for byte what the fake sent: the picture must be stored without being decoded and
        // encoded again.
        QCOMPARE(QByteArray::fromStdString(picture->body), FakeDiffusionServer::picture(i));
    }
    QCOMPARE(upstream.lastPath(), std::string("/sdapi/v1/txt2img"));
    const QJsonObject sent = upstream.lastBody();
    QCOMPARE(sent.value(QStringLiteral("prompt")).toString(), QStringLiteral("a red barn"));
    QCOMPARE(sent.value(QStringLiteral("steps")).toInt(), 30);
    QCOMPARE(sent.value(QStringLiteral("cfg_scale")).toDouble(), 9.0);
    QCOMPARE(sent.value(QStringLiteral("width")).toInt(), 512);
    QCOMPARE(sent.value(QStringLiteral("height")).toInt(), 768);
    // Two samples are asked for as two rounds of one picture each, not as one batch of two.
    QCOMPARE(sent.value(QStringLiteral("batch_size")).toInt(), 1);
    QCOMPARE(sent.value(QStringLiteral("n_iter")).toInt(), 2);
    QCOMPARE(sent.value(QStringLiteral("sampler_name")).toString(), QStringLiteral("Euler a"));
    // The form said seed 0, so only the type is checked here; the request with seed 77 below
    // checks that a chosen seed is forwarded unchanged.
    QVERIFY(sent.value(QStringLiteral("seed")).isDouble());

    // With a starting image the request goes to img2img and carries it.
    const auto withImage = client.generate(
        BackendTestClient::generation(QStringLiteral("a barn"), 512, 512, 1, 77), jpeg(QSize(640, 448)));
    QCOMPARE(BackendTestClient::json(withImage).object().value(QStringLiteral("success")), QJsonValue(true));
    QCOMPARE(upstream.lastPath(), std::string("/sdapi/v1/img2img"));
    const QJsonObject img2img = upstream.lastBody();
    QCOMPARE(img2img.value(QStringLiteral("seed")).toInteger(), qint64(77));
    const QByteArray init = QByteArray::fromBase64(
        img2img.value(QStringLiteral("init_images")).toArray().first().toString().toLatin1());
    // Still the uploaded 640 by 448, although 512 by 512 was requested: the starting image is
    // passed on in its own size.
    QCOMPARE(QImage::fromData(init).size(), QSize(640, 448));
}

void TestBackendServer::proxyTurnsUpstreamFailuresIntoReasons_data()
{
    // Holds a FakeDiffusionServer::Mode as a number, since an enum used as a column type would
    // have to be registered with Qt first.
    QTest::addColumn<int>("mode"); // -1: nothing listening
    QTest::addColumn<QString>("mentions");

    QTest::newRow("error status") << int(FakeDiffusionServer::Mode::ServerError) << "HTTP status 500";
    QTest::newRow("not json") << int(FakeDiffusionServer::Mode::Garbage) << "sent no pictures";
    QTest::newRow("no answer in time")
        << int(FakeDiffusionServer::Mode::Hold) << "did not answer within 1 seconds";
    QTest::newRow("nothing listening") << -1 << "could not be reached";
}

void TestBackendServer::proxyTurnsUpstreamFailuresIntoReasons()
{
    QFETCH(int, mode);
    QFETCH(QString, mentions);
    QUrl upstreamUrl;
    // Created for every row, even the one without a server, which needs an address whose port was
    // free a moment ago.
    auto upstream = std::make_unique<FakeDiffusionServer>();
    if (mode < 0) {
        upstreamUrl = upstream->url();
        upstream.reset(); // the port is closed again
    } else {
        upstream->setMode(FakeDiffusionServer::Mode(mode));
        upstreamUrl = upstream->url();
    }
    QTemporaryDir dir;
    BackendConfig config;
    config.diffusionServers = {upstreamUrl};
    // Used by the row with the held request and repeated in the reason it expects. The other
    // failures show at once and do not wait for it.
    config.diffusionTimeoutSeconds = 1;
    auto server = startServer(config, dir);
    QVERIFY(server);
    BackendTestClient client(server->baseUrl());
    const auto result = client.generate(BackendTestClient::generation(QStringLiteral("x"), 64, 64, 1, 1));
    // Lets a held request go now that the backend has given up on it. The pointer is null in the
    // row where nothing listens.
    if (upstream)
        upstream->release();
    QVERIFY(result);
    // As with a bad request, the failure is reported in the body under status 200, so the
    // application shows the reason to its user.
    QCOMPARE(result->status, 200);
    const QJsonObject reply = BackendTestClient::json(result).object();
    QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(false));
    const QString error = reply.value(QStringLiteral("error")).toString();
    QVERIFY2(error.contains(mentions), qPrintable(error));
    // The reason also names the host, so that with several diffusion servers configured it is
    // clear which one failed.
    QVERIFY2(error.contains(upstreamUrl.host()), qPrintable(error));
}

// Runs with a QCoreApplication only, so no display is needed; QImage and its readers work without
// a GUI application.
QTEST_GUILESS_MAIN(TestBackendServer)
#include "tst_BackendServer.moc"
