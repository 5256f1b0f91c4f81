/*
 * Exercises the result screen's view model against a local test server and a real projects
 * database. One group repeats a generation and inspects the requests that arrive, including the
 * cases without network and with a view model destroyed in mid-request. The other group stores
 * results as projects and reads them back, also when the database is closed or locked. The fixture
 * is rebuilt around every test, so requests and projects from one don't reach the next. Where an
 * outcome is the absence of something, the test first lets pending work finish.
 */
#include "cli/WorkflowFixture.h"
#include "core/viewmodel/FullMediaPreviewViewModel.h"
#include "core/viewmodel/MyProjectViewModel.h"
#include "SaveShareMediaViewModel.h"

#include <QTest>
#include <memory>
#include <semaphore>
#include <sqlite3.h>
#include <thread>

// Makes the optional a meta type, which a test table needs to carry it in a column.
Q_DECLARE_METATYPE(std::optional<CutOutModel>)

namespace {

// Only the first picture gets a parameter record, so count must be at least 1 for the access to
// index 0. Urls and dates are numbered from the index, which lets a test recognise the picture it
// was given.
CutOutModel replyWithImages(int count)
{
    CutOutModel reply;
    reply.success = true;
    // The list is optional and must be created before the loop can append to it.
    reply.images = QList<StabilityImages>();
    for (int i = 0; i < count; ++i) {
        StabilityImages image;
        image.url = QStringLiteral("https://images.example/%1.png").arg(i);
        image.date = 1700000000 + i;
        reply.images->append(image);
    }
    StabilityImageData data;
    data.prompt = QStringLiteral("a red fox");
    data.engine = QStringLiteral("Stable Diffusion v2.1");
    data.width = QStringLiteral("768");
    // Not a number on purpose: storing this reply has to fall back to the default height of 512.
    data.height = QStringLiteral("oops");
    data.steps = QStringLiteral("45");
    (*reply.images)[0].data = data;
    return reply;
}

} // namespace

class TestSaveShareMediaViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void generateAgainRepeatsTheSameRequest();
    void generateAgainWithoutNetworkMakesNoRequest();
    void replyAfterTheViewModelIsGoneIsDropped();

    void resultImage_data();
    void resultImage();

    void eachStoreAddsOneProject();
    void nothingToStore();
    void storeNotOpenLeavesTheResultUnsaved();
    void storeTriesOnceMoreWhenTheFileIsHeldPastTheWait();

private:
    // Holds the test server and the environment for a single test; init creates it and cleanup
    // destroys it.
    std::unique_ptr<WorkflowFixture> m_fixture;
};

// Qt Test calls this before every test function and again for every data row. If the check fails,
// the test itself isn't run.
void TestSaveShareMediaViewModel::init()
{
    m_fixture = std::make_unique<WorkflowFixture>();
    QVERIFY(m_fixture->isValid());
}

void TestSaveShareMediaViewModel::cleanup()
{
    m_fixture.reset();
}

// Every setting differs from what a fresh model would send by chance, so a field that isn't passed
// on shows up in the received parts. Two calls in a row then show that sending leaves the settings
// unchanged.
void TestSaveShareMediaViewModel::generateAgainRepeatsTheSameRequest()
{
    SaveShareMediaViewModel viewModel;
    RecordingGeneratorDelegate screen;
    viewModel.delegate = &screen;
    // What the create screen hands on: the user's prompt without style text.
    StabilityAiData &data = viewModel.stabilityAIData;
    // The blank and the line break at the ends must disappear before the style is added: the words
    // arrive as "a red fox oil painting".
    data.prompt = QStringLiteral(" a red fox\n");
    data.numberOfImages = 4;
    // The width is cut off and not rounded: 640.9 is sent as 640.
    data.setAspectRatio(AIArtDataModel::AspectRatio::custom(QSizeF(640.9, 1024)));
    data.inferenceEngineModel = AIArtDataModel::AIStabileEngine::diffusion_768_v2_1;
    data.samplingEngine = AIArtDataModel::SamplerEngine::k_dpmpp_2m;
    data.steps = 80;
    data.cfgScale = 3;
    data.seed = 99;
    QImage start(64, 64, QImage::Format_RGB32);
    start.fill(Qt::yellow);
    data.inputImage = start;
    viewModel.currentAIStyle
        = StyleDataModel {QString(), QStringLiteral("Oil"), QStringLiteral(" oil painting ")};
    viewModel.stabilityResponseModel = replyWithImages(4);
    m_fixture->server().setFallbackReply(WorkflowFixture::successReply(4));

    viewModel.generateAgain();
    viewModel.generateAgain();
    // The replies arrive through the event loop, so this waits for both before the requests are
    // counted.
    QTRY_COMPARE(screen.finished.size(), 2);

    const QList<ReceivedRequest> requests = m_fixture->server().received();
    QCOMPARE(requests.size(), 2);
    for (const ReceivedRequest &request : requests) {
        const auto part = [&request](const char *name) {
            return QString::fromUtf8(request.part(QString::fromLatin1(name))->content);
        };
        // Checked for both requests: if the composed text were written back to the model, the
        // second one would contain the style twice.
        QCOMPARE(part("prompt"), QStringLiteral("a red fox oil painting"));
        QCOMPARE(part("samples"), QStringLiteral("4"));
        QCOMPARE(part("width"), QStringLiteral("640"));
        QCOMPARE(part("height"), QStringLiteral("1024"));
        QCOMPARE(part("engine"), QStringLiteral("stable-diffusion-768-v2-1"));
        QCOMPARE(part("sampler"), QStringLiteral("k_dpmpp_2m"));
        QCOMPARE(part("steps"), QStringLiteral("80"));
        QCOMPARE(part("cfg_scale"), QStringLiteral("3"));
        QCOMPARE(part("seed"), QStringLiteral("99"));
        QVERIFY(request.part(QStringLiteral("imagePrompt")).has_value());
    }
}

void TestSaveShareMediaViewModel::generateAgainWithoutNetworkMakesNoRequest()
{
    m_fixture->setReachable(false);
    SaveShareMediaViewModel viewModel;
    RecordingGeneratorDelegate screen;
    viewModel.delegate = &screen;
    viewModel.stabilityAIData.prompt = QStringLiteral("a red fox");
    viewModel.generateAgain();
    // There is no waiting before this check, so the failure must be reported during the call
    // itself.
    QCOMPARE(screen.failures, QStringList {QStringLiteral("Internet is not available, Please try again.")});
    // Gives a request that was queued by mistake the chance to start before the count is taken.
    QCoreApplication::processEvents();
    QCOMPARE(m_fixture->server().receivedCount(), 0);
}

void TestSaveShareMediaViewModel::replyAfterTheViewModelIsGoneIsDropped()
{
    auto viewModel = std::make_unique<SaveShareMediaViewModel>();
    RecordingGeneratorDelegate screen;
    viewModel->delegate = &screen;
    ScriptedReply held = WorkflowFixture::successReply(2);
    // The server keeps this reply back until it is released, which fixes the order of events:
    // request received, view model destroyed, reply sent.
    held.held = true;
    m_fixture->server().enqueue(QStringLiteral("/generate/v2/prompt"), held);
    viewModel->generateAgain();
    // Destroying the view model before the request has reached the server would test a different
    // case.
    QTRY_COMPARE(m_fixture->server().heldCount(), 1);

    viewModel.reset();
    m_fixture->server().releaseHeldReplies();
    // Empty lists prove something only once the reply has been dealt with, so this waits for the
    // task to end and then runs the events still queued.
    QTRY_COMPARE(APIManager::shared().sessionManager().activeTaskCount(), 0);
    QCoreApplication::processEvents();
    QVERIFY(screen.finished.isEmpty());
    QVERIFY(screen.failures.isEmpty());
}

// Covers each way in which a picture can be missing: no result, a result without a list, and an
// index past the end. Index 4 of 4 is the boundary, as the last valid index is 3.
void TestSaveShareMediaViewModel::resultImage_data()
{
    QTest::addColumn<std::optional<CutOutModel>>("result");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expectedUrl"); // empty: an empty record

    CutOutModel withoutList;
    withoutList.success = true;
    QTest::newRow("no result") << std::optional<CutOutModel>() << 0 << QString();
    QTest::newRow("no image list") << std::optional<CutOutModel>(withoutList) << 0 << QString();
    QTest::newRow("index 5 of 4 images") << std::optional<CutOutModel>(replyWithImages(4)) << 5 << QString();
    QTest::newRow("index 4 of 4 images") << std::optional<CutOutModel>(replyWithImages(4)) << 4 << QString();
    QTest::newRow("last image") << std::optional<CutOutModel>(replyWithImages(4)) << 3
                                << "https://images.example/3.png";
}

void TestSaveShareMediaViewModel::resultImage()
{
    QFETCH(std::optional<CutOutModel>, result);
    QFETCH(int, index);
    QFETCH(QString, expectedUrl);

    // The result screen and the full-screen viewer answer alike.
    SaveShareMediaViewModel resultScreen;
    resultScreen.stabilityResponseModel = result;
    FullMediaPreviewViewModel viewer;
    viewer.stabilityResponseModel = result;
    for (const StabilityImages &image : {resultScreen.resultImage(index), viewer.resultImage(index)}) {
        if (expectedUrl.isEmpty()) {
            // A missing picture is answered with a default record, so callers get a value in every
            // case.
            QCOMPARE(image, StabilityImages {});
        } else {
            QCOMPARE(image.url, expectedUrl);
            // The date belongs to index 3, that is 1700000000 + 3, which confirms that the url and
            // the date come from the same picture.
            QCOMPARE(image.date, qint64(1700000003));
        }
    }
}

// Storing isn't idempotent: the same result stored twice gives two projects with different ids,
// and the callback runs each time.
void TestSaveShareMediaViewModel::eachStoreAddsOneProject()
{
    DBManager::shared().configureLocalDB();
    QVERIFY(DBManager::shared().localDB());

    SaveShareMediaViewModel viewModel;
    QList<bool> reloads;
    // Collecting the values instead of setting a flag shows both how often the callback ran and
    // what it was told.
    viewModel.reloadPopView = [&reloads](bool stored) { reloads.append(stored); };
    viewModel.stabilityResponseModel = replyWithImages(2);

    viewModel.storeResultAsProject();
    QVERIFY(viewModel.artSaved);
    viewModel.storeResultAsProject();
    QCOMPARE(reloads, QList<bool>({true, true}));

    MyProjectViewModel projects;
    projects.loadProjects();
    QCOMPARE(projects.promptStabilityData.size(), 2);
    QVERIFY(projects.promptStabilityData.at(0)._id != projects.promptStabilityData.at(1)._id);
    const PromptStabilityData &project = projects.promptStabilityData.first();
    QVERIFY(project.isDraft);
    // Parameters come from the first picture's record, with defaults where it has none.
    QCOMPARE(project.propmt, QStringLiteral("a red fox"));
    QCOMPARE(project.egine, QStringLiteral("Stable Diffusion v2.1"));
    // The record holds its sizes as text, so "768" is converted to a number here. On the next line
    // "oops" can't be converted and gives way to 512.
    QCOMPARE(project.width, 768);
    QCOMPARE(project.height, 512);
    QCOMPARE(project.steps, 45);
    // The record has neither a CFG scale nor a sampler, so both of these come from the defaults.
    QCOMPARE(project.cfgScale, 7);
    QCOMPARE(project.sampler, QStringLiteral("Automatic"));
    QCOMPARE(project.resultImages.size(), 2);
    QCOMPARE(project.resultImages.at(1).url, QStringLiteral("https://images.example/1.png"));
    QCOMPARE(project.resultImages.at(1).date, qint64(1700000001));
}

// Without a response, storing does nothing: no project is written, the saved flag stays off and
// the callback isn't run.
void TestSaveShareMediaViewModel::nothingToStore()
{
    DBManager::shared().configureLocalDB();
    SaveShareMediaViewModel viewModel;
    bool reloaded = false;
    viewModel.reloadPopView = [&reloaded](bool) { reloaded = true; };
    viewModel.storeResultAsProject();
    QVERIFY(!viewModel.artSaved);
    QVERIFY(!reloaded);
    QCOMPARE(DBManager::shared().localDB()->allPromptStabilityData().size(), 0);
}

void TestSaveShareMediaViewModel::storeNotOpenLeavesTheResultUnsaved()
{
    // Closing explicitly makes sure that the store is unavailable, whatever state the shared
    // manager was in.
    DBManager::shared().closeLocalDB();
    SaveShareMediaViewModel viewModel;
    bool reloaded = false;
    viewModel.reloadPopView = [&reloaded](bool) { reloaded = true; };
    viewModel.stabilityResponseModel = replyWithImages(2);
    viewModel.storeResultAsProject();
    QVERIFY(!viewModel.artSaved);
    QVERIFY(!reloaded);
    // The user must be told why nothing was saved, so the message can't be empty here.
    QVERIFY(!viewModel.storeFailureMessage().isEmpty());

    // Nothing reached the file either.
    DBManager::shared().configureLocalDB();
    // The database is opened only now, after the failed attempt, to look into the file itself.
    QCOMPARE(DBManager::shared().localDB()->allPromptStabilityData().size(), 0);
}

// Another process (the command line) holds the projects file a little longer than a write waits
// for it: the result is kept by the second try rather than lost.
void TestSaveShareMediaViewModel::storeTriesOnceMoreWhenTheFileIsHeldPastTheWait()
{
    DBManager::shared().configureLocalDB();
    QVERIFY(DBManager::shared().localDB());
    // Starts at 0, so acquire blocks until the other thread has run its BEGIN. Without it the
    // store could win the race and never meet the lock.
    std::binary_semaphore held(0);
    // Uses its own SQLite connection to the same file, because a lock conflicts only between
    // connections.
    std::thread other([&held] {
        sqlite3 *raw = nullptr;
        sqlite3_open(QFile::encodeName(DBManager::defaultFilePath()).constData(), &raw);
        // An exclusive transaction keeps other connections from writing until the COMMIT.
        sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        held.release();
        // Past the first wait of two seconds, well before the second one ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    });
    held.acquire();

    SaveShareMediaViewModel viewModel;
    viewModel.stabilityResponseModel = replyWithImages(1);
    // The first try gives up after about 2 seconds, the lock goes at about 3, and the second try
    // would wait until about 4. It therefore succeeds with roughly a second to spare on either
    // side.
    viewModel.storeResultAsProject();
    // Must come before the checks: a failing QVERIFY2 returns at once, and destroying a thread
    // that is still joinable ends the program.
    other.join();

    QVERIFY2(viewModel.artSaved, qPrintable(viewModel.storeFailureMessage()));
    MyProjectViewModel projects;
    projects.loadProjects();
    // One project and not two: the first try must leave nothing behind when the second succeeds.
    QCOMPARE(projects.promptStabilityData.size(), 1);
}

QTEST_GUILESS_MAIN(TestSaveShareMediaViewModel)
#include "tst_SaveShareMediaViewModel.moc"
