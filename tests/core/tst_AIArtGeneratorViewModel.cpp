/*
 * Drives the image generator's view model against a local scripted HTTP server and watches what it
 * sends, reports and caches. Building a view model while the network counts as reachable starts
 * three catalogue requests, for styles, prompts and ideas. Tests about generation therefore build
 * it unreachable, attach a recording delegate, switch the network back on and only then call
 * generate(). Replies arrive through the event loop, so results are awaited with QTRY_COMPARE and
 * the delegate can be attached after construction. The fixture is rebuilt for each test row, while
 * RandomPromptList and APIManager are reached through static calls and shared by the tests.
 */
#include "cli/WorkflowFixture.h"
#include "core/api/APIManager.h"
#include "core/model/RandomPromptList.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "platform/DeploymentConfig.h"
#include "platform/PreferencesStore.h"
#include "store/CatalogueCache.h"
#include "store/PreferenceKeys.h"
#include "support/FixedReachability.h"
#include "support/ScriptedHttpServer.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

// Lets QTest carry these types in data columns and fetch them back with QFETCH.
Q_DECLARE_METATYPE(std::optional<StyleDataModel>)
Q_DECLARE_METATYPE(ScriptedReply)

namespace {

// Gives an empty array when the file cannot be opened, so a missing data file shows up later as a
// failed comparison in the test that uses it.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(BRISMA_TEST_DATA_DIR "/workflow/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestAIArtGeneratorViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sendsTheComposedPrompt_data();
    void sendsTheComposedPrompt();
    void sendsEveryParameterAndTheStartingImage();
    void historyText_data();
    void historyText();
    void promptWithStyle_data();
    void promptWithStyle();
    void isStyleSelected();

    void cachedCataloguesWithoutNetworkMakeNoRequest();
    void freshCataloguesReplaceListsAndCaches();
    void failedCatalogueRequestsKeepTheCachedLists();

    void generationOutcomes_data();
    void generationOutcomes();
    void noNetworkMakesNoRequest();
    void everyGenerateReports();
    void replyAfterTheViewModelIsGoneIsDropped();
    void replyAfterTheScreenIsGoneIsDropped();

private:
    std::unique_ptr<WorkflowFixture> m_fixture;
};

void TestAIArtGeneratorViewModel::init()
{
    m_fixture = std::make_unique<WorkflowFixture>();
    QVERIFY(m_fixture->isValid());
}

void TestAIArtGeneratorViewModel::cleanup()
{
    m_fixture.reset();
}

void TestAIArtGeneratorViewModel::sendsTheComposedPrompt_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<std::optional<StyleDataModel>>("style");
    QTest::addColumn<QString>("sent");

    // Has blanks at both ends and a line break, so the rows show that the typed text is trimmed
    // before the style is joined on.
    const QString typed = QStringLiteral("  a red fox \n");
    QTest::newRow("trimmed prompt, one space, trimmed style")
        << typed << std::optional<StyleDataModel>(StyleDataModel {QString(), "Oil", " oil painting"})
        << "a red fox oil painting";
    QTest::newRow("the None style is sent as its words")
        << typed << std::optional<StyleDataModel>(StyleDataModel::noneStyle()) << "a red fox No Style";
    // The joining space is added before the style is looked at, so "a red fox" goes out with one
    // blank at its end.
    QTest::newRow("no style leaves a trailing space")
        << typed << std::optional<StyleDataModel>() << "a red fox ";
}

void TestAIArtGeneratorViewModel::sendsTheComposedPrompt()
{
    QFETCH(QString, prompt);
    QFETCH(std::optional<StyleDataModel>, style);
    QFETCH(QString, sent);

    m_fixture->setReachable(false); // no catalogue requests in the way
    AIArtGeneratorViewModel viewModel;
    RecordingGeneratorDelegate screen;
    viewModel.delegate = &screen;
    // generate() needs the network, or it reports a failure and sends nothing. The constructor has
    // already passed, so switching back on now starts no catalogue request, and the generation is
    // the first request the server sees.
    m_fixture->setReachable(true);
    m_fixture->server().enqueue(QStringLiteral("/generate/v2/prompt"), WorkflowFixture::successReply(2));

    viewModel.promtText = prompt;
    viewModel.currentAIStyle = style;
    viewModel.generate();

    // Runs the event loop until the reply has been handled. By then the request has reached the
    // server, so first() has something to return.
    QTRY_COMPARE(screen.finished.size(), 1);
    const ReceivedRequest request = m_fixture->server().received().first();
    QCOMPARE(request.path, QStringLiteral("/generate/v2/prompt"));
    QCOMPARE(QString::fromUtf8(request.part(QStringLiteral("prompt"))->content), sent);
}

void TestAIArtGeneratorViewModel::sendsEveryParameterAndTheStartingImage()
{
    m_fixture->setReachable(false);
    AIArtGeneratorViewModel viewModel;
    RecordingGeneratorDelegate screen;
    viewModel.delegate = &screen;
    m_fixture->setReachable(true);
    m_fixture->server().enqueue(QStringLiteral("/generate/v2/prompt"), WorkflowFixture::successReply(8));

    viewModel.promtText = QStringLiteral("a lighthouse");
    // A reference, so the settings below change the view model's own data and not a copy.
    StabilityAiData &data = viewModel.stabilityAIData;
    data.numberOfImages = 8;
    // The 3:2 ratio is what must become 768 by 512 in the request; width and height are not set
    // directly.
    data.setAspectRatio(AIArtDataModel::AspectRatio::ratio3_2());
    data.inferenceEngineModel = AIArtDataModel::AIStabileEngine::diffusion_v1;
    data.samplingEngine = AIArtDataModel::SamplerEngine::k_euler;
    data.steps = 50;
    data.cfgScale = 12;
    // Larger than 32 bits can hold (the limit is 4294967295), so a seed narrowed on its way into
    // the form would come out as another number.
    data.seed = 1234567890123;
    // Neither side is a multiple of 64. 300 lies between 256 and 320, and 200 between 192 and 256.
    // Since 200 is nearer to 192, the expected 256 shows rounding up and not to the nearest
    // multiple.
    QImage start(300, 200, QImage::Format_RGB32);
    start.fill(Qt::green);
    data.inputImage = start;
    viewModel.generate();

    QTRY_COMPARE(screen.finished.size(), 1);
    const ReceivedRequest request = m_fixture->server().received().first();
    const auto part = [&request](const char *name) {
        return QString::fromUtf8(request.part(QString::fromLatin1(name))->content);
    };
    QCOMPARE(part("samples"), QStringLiteral("8"));
    QCOMPARE(part("width"), QStringLiteral("768"));
    QCOMPARE(part("height"), QStringLiteral("512"));
    QCOMPARE(part("engine"), QStringLiteral("stable-diffusion-v1-4"));
    QCOMPARE(part("sampler"), QStringLiteral("k_euler"));
    QCOMPARE(part("steps"), QStringLiteral("50"));
    QCOMPARE(part("cfg_scale"), QStringLiteral("12"));
    QCOMPARE(part("seed"), QStringLiteral("1234567890123"));
    const std::optional<ReceivedPart> image = request.part(QStringLiteral("imagePrompt"));
    QVERIFY(image.has_value());
    QCOMPARE(image->contentType, QStringLiteral("image/jpeg"));
    // Prepared for upload: each side rounded up to a multiple of 64.
    QCOMPARE(QImage::fromData(image->content).size(), QSize(320, 256));
}

void TestAIArtGeneratorViewModel::historyText_data()
{
    QTest::addColumn<bool>("expertMode");
    QTest::addColumn<std::optional<StyleDataModel>>("style");
    QTest::addColumn<QString>("expected");

    // The same style is used with expert mode off and on, so only the flag can explain why it is
    // missing from the first text.
    const std::optional<StyleDataModel> oil = StyleDataModel {QString(), "Oil", " oil painting"};
    QTest::newRow("expert mode off: the prompt alone") << false << oil << "a red fox";
    QTest::newRow("expert mode on: prompt and style") << true << oil << "a red fox oil painting";
    QTest::newRow("expert mode on, no style: trailing space")
        << true << std::optional<StyleDataModel>() << "a red fox ";
}

void TestAIArtGeneratorViewModel::historyText()
{
    QFETCH(bool, expertMode);
    QFETCH(std::optional<StyleDataModel>, style);
    QFETCH(QString, expected);

    m_fixture->setReachable(false);
    AIArtGeneratorViewModel viewModel;
    viewModel.promtText = QStringLiteral("  a red fox \n");
    viewModel.currentAIStyle = style;
    // This flag alone decides whether the style joins the history text. No request is needed:
    // promptForHistory() works from the view model's fields.
    viewModel.isShowAdvancedOption = expertMode;
    QCOMPARE(viewModel.promptForHistory(), expected);
}

void TestAIArtGeneratorViewModel::promptWithStyle_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("stylePrompt");
    QTest::addColumn<QString>("expected");

    // One space, 488 letters and one space make 490 characters. The next line makes 20 out of ten
    // letters and ten spaces. promptWithStyle() joins them directly, with no extra space, which
    // gives 510.
    const QString prompt490 = QStringLiteral(" ") + QString(488, QLatin1Char('p')) + QStringLiteral(" ");
    const QString style20 = QStringLiteral("abcdefghij") + QString(10, QLatin1Char(' '));
    // 510 characters: the first 501 end in nine spaces, which are trimmed away with the first.
    QTest::newRow("510 characters: first 501, trimmed")
        << prompt490 << style20 << (QString(488, QLatin1Char('p')) + QStringLiteral(" abcdefghij")).trimmed();
    // 490 and 11 make 501, exactly the limit. Nothing is cut, and without a cut nothing is
    // trimmed, so the outer spaces stay.
    const QString style11 = QStringLiteral("abcdefghij ");
    QTest::newRow("exactly 501 characters: unchanged, spaces kept")
        << prompt490 << style11 << prompt490 + style11;
    // Takes two UTF-16 units in a QString. 600 of them are 1200 units, and the 501 that are kept
    // are 1002. A cut at 501 units would keep 250 and split the next one.
    const QString fox = QStringLiteral("🦊");
    QString foxes;
    for (int i = 0; i < 600; ++i)
        foxes += fox;
    QString first501;
    for (int i = 0; i < 501; ++i)
        first501 += fox;
    QTest::newRow("counted in characters, never cutting one in half") << foxes << QString() << first501;
}

void TestAIArtGeneratorViewModel::promptWithStyle()
{
    QFETCH(QString, prompt);
    QFETCH(QString, stylePrompt);
    QFETCH(QString, expected);

    m_fixture->setReachable(false);
    AIArtGeneratorViewModel viewModel;
    viewModel.promtText = prompt;
    viewModel.currentAIStyle = StyleDataModel {QString(), QStringLiteral("S"), stylePrompt};
    QCOMPARE(viewModel.promptWithStyle(), expected);
}

void TestAIArtGeneratorViewModel::isStyleSelected()
{
    // Cached before the view model is built, because the constructor is what reads the cache.
    m_fixture->cacheStyles(
        {StyleDataModel::noneStyle(), {"a.png", "Oil", "oil painting"}, {"b.png", "Ink", "ink"}});
    m_fixture->setReachable(false);
    AIArtGeneratorViewModel viewModel;
    QCOMPARE(viewModel.styleDataModel().size(), 3);

    QVERIFY(viewModel.isStyleSelected(0)); // the initial style is None
    QVERIFY(!viewModel.isStyleSelected(1));
    // Matched by prompt text, whatever the name.
    viewModel.currentAIStyle
        = StyleDataModel {QString(), QStringLiteral("Other name"), QStringLiteral("ink")};
    // "ink" is the prompt text of the entry at index 2, so that one matches although its name is
    // "Ink" and not "Other name".
    QVERIFY(viewModel.isStyleSelected(2));
    QVERIFY(!viewModel.isStyleSelected(0));
    // One past the last of the three entries: the answer must be no, not an access outside the
    // list.
    QVERIFY(!viewModel.isStyleSelected(3));
    // With no style chosen, even the entry that matched a moment ago is not selected.
    viewModel.currentAIStyle.reset();
    QVERIFY(!viewModel.isStyleSelected(2));
}

void TestAIArtGeneratorViewModel::cachedCataloguesWithoutNetworkMakeNoRequest()
{
    const QList<StyleDataModel> styles {StyleDataModel::noneStyle(), {"a.png", "Oil", "oil painting"}};
    m_fixture->cacheStyles(styles);
    QVERIFY(CatalogueCache::storeList(QStringList {"a cat", "a dog"}, PreferenceKeys::randomPromptFromAPI));
    PromptStabilityData idea;
    idea.propmt = QStringLiteral("a castle");
    QVERIFY(CatalogueCache::saveIdeas({idea}));
    m_fixture->setReachable(false);

    AIArtGeneratorViewModel viewModel;
    RecordingGeneratorDelegate screen;
    viewModel.delegate = &screen;

    // Compared without waiting: the cached lists have to be in place as soon as the constructor
    // returns.
    QCOMPARE(viewModel.styleDataModel(), styles);
    QCOMPARE(RandomPromptList::entries(), QStringList({"a cat", "a dog"}));
    QCOMPARE(viewModel.promtIdeasData().size(), 1);
    QCOMPARE(viewModel.promtIdeasData().first().propmt, QStringLiteral("a castle"));
    QVERIFY(!viewModel.isLoadingStyles());
    // Gives a request that was only queued the chance to go out before the count is taken.
    QCoreApplication::processEvents();
    QCOMPARE(m_fixture->server().receivedCount(), 0);
    // Cache hits come before the screen listens: nothing is reported.
    QCOMPARE(screen.stylesLoadedCount, 0);
    QCOMPARE(screen.ideasLoadedCount, 0);
}

void TestAIArtGeneratorViewModel::freshCataloguesReplaceListsAndCaches()
{
    ScriptedHttpServer &server = m_fixture->server();
    // The replies are queued first, since building the view model below sends the requests.
    server.enqueue(QStringLiteral("/api/data/styles"), ScriptedReply::json(fixture("styles-three.json")));
    server.enqueue(QStringLiteral("/api/data/prompts"),
        ScriptedReply::json(fixture("prompts-middle-without-prompt.json")));
    QJsonArray ideaList;
    for (int i = 0; i < 12; ++i) {
        ideaList.append(QJsonObject {{QStringLiteral("prompt"), QStringLiteral("idea %1").arg(i)},
            {QStringLiteral("imgSrc"), QStringLiteral("https://img/%1.png").arg(i)},
            {QStringLiteral("height"), QStringLiteral("768")}});
    }
    const QByteArray ideas = QJsonDocument(ideaList).toJson(QJsonDocument::Compact);
    server.enqueue(QStringLiteral("/api/data/ideas"), ScriptedReply::json(ideas));

    AIArtGeneratorViewModel viewModel;
    RecordingGeneratorDelegate screen;
    viewModel.delegate = &screen;
    // No event loop has run since the constructor, so the replies cannot have been handled and
    // loading must still be in progress.
    QVERIFY(viewModel.isLoadingStyles());

    QTRY_COMPARE(screen.stylesLoadedCount, 1);
    QTRY_COMPARE(screen.ideasLoadedCount, 1);
    QTRY_COMPARE(RandomPromptList::entries(), QStringList({"a cat", "a dog"}));
    QVERIFY(!viewModel.isLoadingStyles());

    const QList<StyleDataModel> expectedStyles {StyleDataModel::noneStyle(), {"a.png", "Oil", "oil painting"},
        {"", "Ink", "ink"}, {"", "Neon", "neon"}};
    QCOMPARE(viewModel.styleDataModel(), expectedStyles);

    // Every idea, as a project-shaped record, in some order.
    QStringList prompts;
    for (const PromptStabilityData &idea : viewModel.promtIdeasData())
        prompts.append(idea.propmt.value_or(QString()));
    // The order of the ideas is not fixed, so both sides are sorted before they are compared. The
    // sort is by text, which puts "idea 10" ahead of "idea 2"; that does no harm as long as both
    // lists are sorted the same way.
    QStringList sorted = prompts;
    std::sort(sorted.begin(), sorted.end());
    QStringList expectedPrompts;
    for (int i = 0; i < 12; ++i)
        expectedPrompts.append(QStringLiteral("idea %1").arg(i));
    std::sort(expectedPrompts.begin(), expectedPrompts.end());
    QCOMPARE(sorted, expectedPrompts);
    QCOMPARE(viewModel.promtIdeasData().first().height, 768);
    // The single imgSrc of an idea becomes the one result image of its record.
    QCOMPARE(viewModel.promtIdeasData().first().resultImages.size(), 1);

    // A later run reads the same lists back from the caches.
    m_fixture->setReachable(false);
    // Built without network, so its lists can come only from what the first view model saved.
    AIArtGeneratorViewModel nextRun;
    QCOMPARE(nextRun.styleDataModel(), expectedStyles);
    QCOMPARE(nextRun.promtIdeasData().size(), 12);
    // Compared position by position: the cache must keep the order the first view model shows, not
    // just the same ideas.
    for (qsizetype i = 0; i < 12; ++i)
        QCOMPARE(nextRun.promtIdeasData().at(i).propmt, viewModel.promtIdeasData().at(i).propmt);
    // Empties the list in memory, so the next line proves that the prompts are in the cache. It
    // also shows that replace() leaves the cache alone.
    RandomPromptList::replace({});
    QCOMPARE(CatalogueCache::randomPrompts(), QStringList({"a cat", "a dog"}));
}

void TestAIArtGeneratorViewModel::failedCatalogueRequestsKeepTheCachedLists()
{
    const QList<StyleDataModel> styles {StyleDataModel::noneStyle(), {"a.png", "Oil", "oil painting"}};
    m_fixture->cacheStyles(styles);
    // Nothing is queued for a path, so each of the three catalogue requests gets this error.
    m_fixture->server().setFallbackReply(ScriptedReply::json(R"({"error":"down"})", 500));

    AIArtGeneratorViewModel viewModel;
    RecordingGeneratorDelegate screen;
    viewModel.delegate = &screen;
    // Connecting after construction is early enough, since a failure is reported only once the
    // event loop runs.
    QSignalSpy styleFailure(&viewModel, &AIArtGeneratorViewModel::styleRequestFailed);
    QVERIFY(styleFailure.wait());
    // The style failure may come in before the other two requests have arrived, so the count is
    // awaited.
    QTRY_COMPARE(m_fixture->server().receivedCount(), 3);
    QVERIFY(styleFailure.first().first().toString().contains(QLatin1String("500")));
    QCOMPARE(viewModel.styleDataModel(), styles);
    QCOMPARE(screen.stylesLoadedCount, 0);
    QVERIFY(!viewModel.isLoadingStyles());
}

void TestAIArtGeneratorViewModel::generationOutcomes_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("succeeds");
    // Compared only for rows that fail; the row that succeeds leaves it empty.
    QTest::addColumn<QString>("message");

    QTest::newRow("success true") << WorkflowFixture::successReply(2) << true << QString();
    QTest::newRow("success false with error")
        << ScriptedReply::json(R"({"success":false,"error":"Prompt rejected"})") << false
        << "Prompt rejected";
    // An explicit refusal without a reason gives an empty message. The general text is kept for
    // replies that have no success member or cannot be read as JSON, as in the next two rows.
    QTest::newRow("success false without error")
        << ScriptedReply::json(R"({"success":false})") << false << "";
    QTest::newRow("no success member")
        << ScriptedReply::json(R"({"images":[]})") << false << "Something went wrong, please try again.";

    // A real JPEG built in memory: a complete reply with a good status that still is not the JSON
    // a generation needs.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    QTest::newRow("a picture instead of JSON")
        << ScriptedReply::bytes(jpeg, "image/jpeg") << false << "Something went wrong, please try again.";
    // For a rejected status the message is built from the status itself, and the "busy" in the
    // body does not appear in it.
    QTest::newRow("rejected status, named once") << ScriptedReply::json(R"({"error":"busy"})",
        503) << false << "The server could not handle the request (status 503 Service Unavailable).";
}

void TestAIArtGeneratorViewModel::generationOutcomes()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, succeeds);
    QFETCH(QString, message);

    m_fixture->setReachable(false);
    AIArtGeneratorViewModel viewModel;
    RecordingGeneratorDelegate screen;
    viewModel.delegate = &screen;
    m_fixture->setReachable(true);
    m_fixture->server().enqueue(QStringLiteral("/generate/v2/prompt"), reply);
    viewModel.promtText = QStringLiteral("a red fox");
    viewModel.generate();

    // Waits for whichever report comes, so a wrong outcome fails on the next line at once instead
    // of running into the timeout.
    QTRY_COMPARE(screen.finished.size() + screen.failures.size(), 1);
    QCOMPARE(screen.finished.size(), succeeds ? 1 : 0);
    if (succeeds) {
        QCOMPARE(screen.finished.first().images->size(), 2);
    } else {
        QCOMPARE(screen.failures.first(), message);
    }
}

void TestAIArtGeneratorViewModel::noNetworkMakesNoRequest()
{
    m_fixture->setReachable(false);
    AIArtGeneratorViewModel viewModel;
    RecordingGeneratorDelegate screen;
    viewModel.delegate = &screen;
    viewModel.promtText = QStringLiteral("a red fox");
    viewModel.generate();

    // Compared without waiting: with no network the failure has to be reported before generate()
    // returns.
    QCOMPARE(screen.failures, QStringList {QStringLiteral("Internet is not available, Please try again.")});
    QCoreApplication::processEvents();
    QCOMPARE(m_fixture->server().receivedCount(), 0);
}

void TestAIArtGeneratorViewModel::everyGenerateReports()
{
    m_fixture->setReachable(false);
    AIArtGeneratorViewModel viewModel;
    RecordingGeneratorDelegate screen;
    viewModel.delegate = &screen;
    m_fixture->setReachable(true);
    // A fallback reply can answer more than once, so it serves both requests below.
    m_fixture->server().setFallbackReply(WorkflowFixture::successReply(1));
    viewModel.promtText = QStringLiteral("a red fox");
    viewModel.generate();
    // Called while the first request is still open. It must neither cancel the first nor be
    // swallowed by it, so two requests and two results are expected.
    viewModel.generate();
    QTRY_COMPARE(screen.finished.size(), 2);
    QCOMPARE(m_fixture->server().receivedCount(), 2);
}

void TestAIArtGeneratorViewModel::replyAfterTheViewModelIsGoneIsDropped()
{
    m_fixture->setReachable(false);
    // On the heap so that it can be destroyed while its request is still open.
    auto viewModel = std::make_unique<AIArtGeneratorViewModel>();
    RecordingGeneratorDelegate screen;
    viewModel->delegate = &screen;
    m_fixture->setReachable(true);
    ScriptedReply held = WorkflowFixture::successReply(2);
    // The server keeps a held reply back until releaseHeldReplies(), which fixes the order of
    // events without relying on timing.
    held.held = true;
    m_fixture->server().enqueue(QStringLiteral("/generate/v2/prompt"), held);
    viewModel->promtText = QStringLiteral("a red fox");
    viewModel->generate();
    // The request must have reached the server before the view model goes, or the test would not
    // cover a reply that comes too late.
    QTRY_COMPARE(m_fixture->server().heldCount(), 1);

    viewModel.reset();
    m_fixture->server().releaseHeldReplies();
    QTRY_COMPARE(m_fixture->server().heldCount(), 0);
    // The client has to be done with the reply, and any queued calls have to run, before an empty
    // record means that the reply was dropped.
    QTRY_COMPARE(APIManager::shared().sessionManager().activeTaskCount(), 0);
    QCoreApplication::processEvents();
    QVERIFY(screen.finished.isEmpty());
    QVERIFY(screen.failures.isEmpty());
}

void TestAIArtGeneratorViewModel::replyAfterTheScreenIsGoneIsDropped()
{
    m_fixture->setReachable(false);
    AIArtGeneratorViewModel viewModel;
    // The other way round from the test before: the view model lives on and its delegate goes
    // first.
    auto screen = std::make_unique<RecordingGeneratorDelegate>();
    viewModel.delegate = screen.get();
    m_fixture->setReachable(true);
    ScriptedReply held = WorkflowFixture::successReply(2);
    held.held = true;
    m_fixture->server().enqueue(QStringLiteral("/generate/v2/prompt"), held);
    viewModel.promtText = QStringLiteral("a red fox");
    viewModel.generate();
    QTRY_COMPARE(m_fixture->server().heldCount(), 1);

    screen.reset();
    m_fixture->server().releaseHeldReplies();
    // Reaching the end of the request without a crash is the point: the weak delegate is empty.
    QTRY_COMPARE(APIManager::shared().sessionManager().activeTaskCount(), 0);
    // The pointer was set from screen.get() and never cleared by hand, so being empty shows that
    // it follows the lifetime of the screen.
    QVERIFY(!viewModel.delegate);
}

// Runs with a QCoreApplication and needs no display; QImage works without a GUI application.
QTEST_GUILESS_MAIN(TestAIArtGeneratorViewModel)
#include "tst_AIArtGeneratorViewModel.moc"
