/*
 * Runs the command-line tool inside the test process, against a scripted backend and a temporary
 * data folder. A test first queues the replies it needs, then calls run() and checks the exit
 * status and both captured outputs, and often the requests received or what was stored. The object
 * store and the preferences are process-wide, so several runs in one test share them unless
 * restart() comes between. The expected exit statuses are 0 for success, 1 for a command that
 * failed and 2 for wrong usage.
 */
#include "cli/CommandLine.h"
#include "cli/CommandLineTool.h"
#include "cli/WorkflowFixture.h"
#include "store/LocalDataManager.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// One run of the command line with its output captured.
struct Run
{
    // Stays -1 when the tool does not finish in time. The tests compare with 0, 1 or 2, so a run
    // that hangs cannot pass for one of these.
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test, and each row of a table, starts from its own fixture, so stored projects, history and
// queued replies do not carry over from one to the next.
class TestCommandLineTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void createMakesPicturesThatOutliveARestart();
    void createWithACachedStyleNeedsNoCatalogueRequest();
    void failedGenerationExitsWithTheMessage();
    void hostileReplyTextNeverReachesTheTerminal_data();
    void hostileReplyTextNeverReachesTheTerminal();
    void usageErrorsSendNothing_data();
    void usageErrorsSendNothing();
    void unknownStyleAfterTheCatalogueArrived();
    void uncachedStyleWithoutNetwork();
    void historyClear();
    void projectsThatCannotBeReadExitWithTheReason();
    void resultThatCannotBeKeptFailsTheCreate();
    void unreadablePreferencesAreSetAsideAndTold();
    void searchProjectsAndHistory();
    void createFromAPictureRestoresItsRecipe();
    void createFromAPictureWithoutRecipeStartsFromIt();
    void runCommandLineReturnsTheExitStatus_data();
    void runCommandLineReturnsTheExitStatus();

private:
    // Takes the arguments without the program name and returns once the tool has finished or the
    // time is up.
    Run run(const QStringList &arguments);
    // As a new process would find things: the store reopened, the preferences re-read.
    void restart();

    // Held by pointer so that it can be built and destroyed around each test: its constructor and
    // destructor set and restore process-wide state.
    std::unique_ptr<WorkflowFixture> m_fixture;
};

void TestCommandLineTool::init()
{
    m_fixture = std::make_unique<WorkflowFixture>();
    QVERIFY(m_fixture->isValid());
}

// Called after a failed test too. The old fixture has to go before init() makes the next:
// assigning over it would build the new one first, and the old destructor would then take away the
// preferences the new one had just set.
void TestCommandLineTool::cleanup()
{
    m_fixture.reset();
}

// Starts the tool as the application would and lets the event loop run until it reports its end.
// The streams write into the result's strings, so a run that times out still returns the output it
// had produced.
Run TestCommandLineTool::run(const QStringList &arguments)
{
    Run result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    CommandLineTool tool(out, err);
    // Set up before start(), so that an end signalled soon after it is not missed.
    QSignalSpy finished(&tool, &CommandLineTool::finished);
    tool.start(QStringList {QStringLiteral("brisma")} + arguments);
    // A run can end inside start(). The spy's wait() only notices signals that arrive while it
    // waits, so without the isFinished() check such a run would sit out the full 20 seconds and be
    // taken for a hang.
    if (!tool.isFinished() && !finished.wait(20000))
        return result;
    result.exitCode = tool.exitCode();
    return result;
}

// Closing the store makes the next run open it from its file, and the new preferences object reads
// the same file as the last. What a later run finds has therefore been written to disk.
void TestCommandLineTool::restart()
{
    DBManager::shared().closeLocalDB();
    m_fixture->useFreshPreferences();
}

// Follows one prompt through its whole life: the style looked up in the catalogue, the request
// sent, the addresses printed, then the project and the history entry read back after a restart.
void TestCommandLineTool::createMakesPicturesThatOutliveARestart()
{
    ScriptedHttpServer &server = m_fixture->server();
    server.enqueue(QStringLiteral("/api/data/styles"),
        ScriptedReply::json(R"([{"name":"Oil Painting","prompt":"oil painting, thick brush strokes"}])"));
    server.enqueue(QStringLiteral("/generate/v2/prompt"), WorkflowFixture::successReply(4));
    // Answers the requests for which no reply was queued, so that they do not disturb the run.
    server.setFallbackReply(ScriptedReply::json("[]"));

    // The style is typed in small letters while the catalogue has "Oil Painting", so names must
    // match regardless of case. The spaces and the line break around the prompt must be gone from
    // the request.
    const Run created = run({"--data-dir", m_fixture->dataDir(), "create", "  a red fox\n", "--style",
        "oil painting", "--images", "4", "--steps", "40", "--expert"});
    QCOMPARE(created.exitCode, 0);
    QCOMPARE(created.out,
        QStringLiteral("https://images.example/1.png\nhttps://images.example/2.png\n"
                       "https://images.example/3.png\nhttps://images.example/4.png\n"));
    QCOMPARE(created.err, QString());

    QList<ReceivedRequest> generation;
    // The catalogue requests are recorded as well, so the generation request has to be picked out
    // by its path.
    for (const ReceivedRequest &request : server.received()) {
        if (request.path == QLatin1String("/generate/v2/prompt"))
            generation.append(request);
    }
    // Makes sure that one request went out, and that first() below has something to return.
    QCOMPARE(generation.size(), 1);
    QCOMPARE(QString::fromUtf8(generation.first().part(QStringLiteral("prompt"))->content),
        QStringLiteral("a red fox oil painting, thick brush strokes"));
    QCOMPARE(generation.first().part(QStringLiteral("samples"))->content, QByteArray("4"));
    QCOMPARE(generation.first().part(QStringLiteral("steps"))->content, QByteArray("40"));

    // Without this the listing could be answered from objects still in memory.
    restart();
    const Run projects = run({"--data-dir", m_fixture->dataDir(), "projects", "--json"});
    QCOMPARE(projects.exitCode, 0);
    const QJsonArray list = QJsonDocument::fromJson(projects.out.toUtf8()).array();
    QCOMPARE(list.size(), 1);
    const QJsonObject project = list.first().toObject();
    // The user's words, then the style's, as two phrases.
    QCOMPARE(project.value(QStringLiteral("propmt")).toString(),
        QStringLiteral("a red fox, oil painting, thick brush strokes"));
    QCOMPARE(project.value(QStringLiteral("isDraft")).toBool(), true);
    QCOMPARE(project.value(QStringLiteral("steps")).toInt(), 40);
    QCOMPARE(project.value(QStringLiteral("resultImages")).toArray().size(), 4);
    QCOMPARE(
        project.value(QStringLiteral("resultImages")).toArray().at(3).toObject().value(QStringLiteral("url")),
        QStringLiteral("https://images.example/4.png"));

    const Run history = run({"--data-dir", m_fixture->dataDir(), "history"});
    QCOMPARE(history.exitCode, 0);
    // Expert mode: the history records the prompt with its style.
    QVERIFY2(history.out.endsWith(QStringLiteral("  a red fox oil painting, thick brush strokes\n")),
        qPrintable(history.out));
    // One line break means one entry: the break typed at the end of the prompt must not split the
    // listing.
    QCOMPARE(history.out.count(QLatin1Char('\n')), 1);
}

// The backend holds back its catalogue reply. A create that waited for it would run into the time
// limit, so success shows that the cached style was enough.
void TestCommandLineTool::createWithACachedStyleNeedsNoCatalogueRequest()
{
    m_fixture->cacheStyles(
        {StyleDataModel::noneStyle(), {QString(), QStringLiteral("Ink"), QStringLiteral("ink wash")}});
    ScriptedReply held = ScriptedReply::json("[]");
    held.held = true;
    m_fixture->server().enqueue(QStringLiteral("/api/data/styles"), held);
    m_fixture->server().enqueue(QStringLiteral("/generate/v2/prompt"), WorkflowFixture::successReply(1));
    m_fixture->server().setFallbackReply(ScriptedReply::json("[]"));

    const Run created = run({"--data-dir", m_fixture->dataDir(), "create", "a heron", "--style", "Ink"});
    // Released only after the run, since an earlier release would let the catalogue answer in
    // place of the cache.
    m_fixture->server().releaseHeldReplies();
    QCOMPARE(created.exitCode, 0);
    QCOMPARE(created.out, QStringLiteral("https://images.example/1.png\n"));

    const Run history = run({"--data-dir", m_fixture->dataDir(), "history"});
    // Expert mode off: the prompt alone.
    QVERIFY2(history.out.endsWith(QStringLiteral("  a heron\n")), qPrintable(history.out));
}

// The backend's own message goes to the error output and nothing to the normal one, so a script
// reading addresses gets none.
void TestCommandLineTool::failedGenerationExitsWithTheMessage()
{
    m_fixture->server().enqueue(QStringLiteral("/generate/v2/prompt"),
        ScriptedReply::json(R"({"success":false,"error":"Prompt rejected"})"));
    m_fixture->server().setFallbackReply(ScriptedReply::json("[]"));

    const Run created = run({"--data-dir", m_fixture->dataDir(), "create", "a red fox"});
    QCOMPARE(created.exitCode, 1);
    QCOMPARE(created.out, QString());
    QCOMPARE(created.err, QStringLiteral("Prompt rejected\n"));

    // The prompt is in the history whatever the outcome; no project was stored.
    QCOMPARE(LocalDataManager::shared().getPromptHistory()->size(), 1);
    const Run projects = run({"--data-dir", m_fixture->dataDir(), "projects", "--json"});
    // An empty array as QJsonDocument writes it in its indented form; trimmed() takes off the
    // final line break.
    QCOMPARE(projects.out.trimmed(), QStringLiteral("[\n]"));
}

void TestCommandLineTool::hostileReplyTextNeverReachesTheTerminal_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // Comes before the reason, once for each address refused.
    const QString leftOut = QStringLiteral("A picture address from the backend was left out: ");
    // One bad address does not spoil the rest: the good one between them is still printed, and the
    // refusals follow the order of the reply. The raw string needs its json delimiter because the
    // text contains a bracket followed by a quote, which would end a plain one.
    QTest::newRow("script and file addresses among good ones")
        << QByteArray(R"json({"success":true,"images":[{"url":"javascript:alert(1)"},)json"
                      R"json({"url":"https://images.example/1.png"},{"url":"file:///etc/passwd"}]})json")
        << QStringLiteral("https://images.example/1.png\n")
        << leftOut
            + QStringLiteral(
                "The address \"javascript:alert(1)\" was refused: only web addresses (https) are used.\n")
            + leftOut
            + QStringLiteral(
                "The address \"file:///etc/passwd\" was refused: only web addresses (https) are used.\n");
    // Refusing the only address leaves no picture, so a second message follows the refusal.
    QTest::newRow("plain http to a public host")
        << QByteArray(R"({"success":true,"images":[{"url":"http://images.example/1.png"}]})") << QString()
        << leftOut
            + QStringLiteral(
                "A secure connection is required: images.example may only be reached over HTTPS.\n")
            + QStringLiteral("The backend reported success but sent no pictures.\n");
    // Only the control characters go; the printable rest of each sequence stays. ESC[2J becomes
    // [2J, ESC]0;owned with its BEL becomes ]0;owned, and the carriage return and U+009B vanish
    // between Prompt and 31m.
    QTest::newRow("escape sequences in a failure message")
        << QByteArray(
               R"({"success":false,"error":"\u001b[2J\u001b]0;owned\u0007Prompt\r\u009b31m rejected"})")
        << QString() << QStringLiteral("[2J]0;ownedPrompt31m rejected\n");
}

// What a server sends is shown only once it is harmless: addresses the application would not
// fetch are left out, and no control character reaches the terminal.
void TestCommandLineTool::hostileReplyTextNeverReachesTheTerminal()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, out);
    QFETCH(QString, err);

    m_fixture->server().enqueue(QStringLiteral("/generate/v2/prompt"), ScriptedReply::json(reply));
    m_fixture->server().setFallbackReply(ScriptedReply::json("[]"));

    const Run created = run({"--data-dir", m_fixture->dataDir(), "create", "a red fox"});
    QCOMPARE(created.out, out);
    QCOMPARE(created.err, err);

    // The stored project keeps what arrived; its listing applies the same rule.
    const Run projects = run({"--data-dir", m_fixture->dataDir(), "projects"});
    // A failed generation stores no project, so only the rows that report success have an address
    // to leave out of the listing.
    if (reply.contains(R"("success":true)"))
        QVERIFY2(projects.out.contains(QLatin1String("  (address left out: ")), qPrintable(projects.out));
    // Lines are trimmed first because the listing may indent them. The prefix http: does not match
    // an https: address, whose fifth character is an s.
    for (const QString &line : projects.out.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        QVERIFY2(!trimmed.startsWith(QLatin1String("javascript:"))
                && !trimmed.startsWith(QLatin1String("file:")) && !trimmed.startsWith(QLatin1String("http:")),
            qPrintable(line));
    }
}

void TestCommandLineTool::usageErrorsSendNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("three images") << QStringList {"create", "a fox", "--images", "3"};
    QTest::newRow("unknown engine") << QStringList {"create", "a fox", "--engine", "dall-e"};
    QTest::newRow("unknown option") << QStringList {"create", "a fox", "--colour", "red"};
}

// Wrong usage must be found before anything happens: status 2, a message that points to --help, no
// request and no history entry.
void TestCommandLineTool::usageErrorsSendNothing()
{
    QFETCH(QStringList, arguments);
    const Run created = run(QStringList {"--data-dir", m_fixture->dataDir()} + arguments);
    QCOMPARE(created.exitCode, 2);
    QVERIFY(created.err.startsWith(QStringLiteral("brisma: ")));
    QVERIFY(created.err.contains(QStringLiteral("--help")));
    // Lets anything the run may have left in the event queue take place before the requests are
    // counted.
    QCoreApplication::processEvents();
    QCOMPARE(m_fixture->server().receivedCount(), 0);
    QVERIFY(!LocalDataManager::shared().getPromptHistory());
}

// Whether a style exists can only be told once the catalogue has arrived, so this usage error
// comes after a request. The message lists the styles to choose from, including the built-in None,
// which the reply does not contain.
void TestCommandLineTool::unknownStyleAfterTheCatalogueArrived()
{
    m_fixture->server().enqueue(QStringLiteral("/api/data/styles"),
        ScriptedReply::json(R"([{"name":"Oil","prompt":"oil painting"}])"));
    m_fixture->server().setFallbackReply(ScriptedReply::json("[]"));

    const Run created = run({"--data-dir", m_fixture->dataDir(), "create", "a fox", "--style", "Pastel"});
    QCOMPARE(created.exitCode, 2);
    QVERIFY2(created.err.contains(QStringLiteral("Unknown style \"Pastel\". Styles: None, Oil.")),
        qPrintable(created.err));
    // The catalogue may be fetched, but nothing may be generated with a style that was not found.
    for (const ReceivedRequest &request : m_fixture->server().received())
        QVERIFY(request.path != QLatin1String("/generate/v2/prompt"));
}

// With no cached styles and no network the name cannot be judged, so this is a failure with status
// 1 and not a usage error with status 2.
void TestCommandLineTool::uncachedStyleWithoutNetwork()
{
    m_fixture->setReachable(false);
    const Run created = run({"--data-dir", m_fixture->dataDir(), "create", "a fox", "--style", "Oil"});
    QCOMPARE(created.exitCode, 1);
    QVERIFY2(created.err.contains(QStringLiteral("Internet is not available")), qPrintable(created.err));
    QCOMPARE(m_fixture->server().receivedCount(), 0);
}

// Fills the store, damages the middle of its file and expects the listing to fail with a reason
// instead of showing an empty or partial list.
void TestCommandLineTool::projectsThatCannotBeReadExitWithTheReason()
{
    DBManager::shared().configureLocalDB();
    ObjectStore *store = DBManager::shared().localDB();
    QVERIFY(store);
    // The 300 projects are added in a single write, which ends at the first one that cannot be
    // added and hands back its error.
    QVERIFY(store->write([store] {
        // 300 prompts of 300 characters make 90,000 characters, enough to take the file past the
        // 65,536 bytes required below.
        for (int index = 0; index < 300; ++index) {
            PromptStabilityData project;
            project.propmt = QString(300, QLatin1Char('p'));
            project.isDraft = true;
            if (auto added = store->add(project); !added)
                return added;
        }
        return StoreResult::success();
    }));
    // The store has to be closed before its file is changed, so that the next run reads the
    // damaged bytes and not pages it already holds.
    restart();
    // Damaged after the last write: the first pages, the header and the table list, are whole.
    QFile file(DBManager::defaultFilePath());
    // ReadWrite keeps the content; WriteOnly on its own would empty the file.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The damage covers bytes 16,384 to 49,151. A file longer than 65,536 bytes holds that range
    // entirely, so the write replaces data and does not lengthen the file.
    QVERIFY(file.size() > 16 * 4096);
    QVERIFY(file.seek(4 * 4096));
    file.write(QByteArray(8 * 4096, '\xA5'));
    file.close();

    const Run projects = run({"--data-dir", m_fixture->dataDir(), "projects", "--json"});
    QCOMPARE(projects.exitCode, 1);
    // Nothing at all is printed, not even the start of an array, so a reader of the JSON cannot
    // mistake the failure for a short list.
    QCOMPARE(projects.out, QString());
    QVERIFY2(projects.err.contains(QStringLiteral("could not be read")), qPrintable(projects.err));
}

// The pictures exist on the backend although the project could not be stored, so the address is
// printed all the same, while status 1 and the message tell of the loss.
void TestCommandLineTool::resultThatCannotBeKeptFailsTheCreate()
{
    // A folder where the projects file should be: it cannot be opened, so nothing keeps the result.
    QVERIFY(QDir().mkpath(DBManager::defaultFilePath()));
    m_fixture->server().enqueue(QStringLiteral("/generate/v2/prompt"), WorkflowFixture::successReply(1));
    m_fixture->server().setFallbackReply(ScriptedReply::json("[]"));

    const Run created = run({"--data-dir", m_fixture->dataDir(), "create", "a heron"});
    QCOMPARE(created.exitCode, 1);
    QCOMPARE(created.out, QStringLiteral("https://images.example/1.png\n"));
    QVERIFY2(created.err.contains(QStringLiteral("could not be kept")), qPrintable(created.err));
}

// Damaged preferences do not stop the command: the file is set aside under a new name, the user is
// told that name, and the history counts as empty.
void TestCommandLineTool::unreadablePreferencesAreSetAsideAndTold()
{
    QFile damaged(QDir(m_fixture->dataDir()).filePath(QStringLiteral("Preferences.plist")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // Starts with the marker of a binary property list, followed by text that is not one.
    damaged.write("bplist00 damaged beyond reading");
    // Closed before the run so that the damaged content is on disk by then.
    damaged.close();

    const Run history = run({"--data-dir", m_fixture->dataDir(), "history"});
    QCOMPARE(history.exitCode, 0);
    QCOMPARE(history.out, QString());
    QVERIFY2(history.err.contains(QStringLiteral("Preferences.plist.unreadable-")), qPrintable(history.err));
    // One run may tell of the damage only once.
    QCOMPARE(history.err.count(QStringLiteral("could not be read")), 1);
}

void TestCommandLineTool::historyClear()
{
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("first"));
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("second"));
    Run history = run({"--data-dir", m_fixture->dataDir(), "history"});
    QCOMPARE(history.out.count(QLatin1Char('\n')), 2);
    // The newest prompt is listed first.
    QVERIFY(history.out.indexOf(QStringLiteral("second")) < history.out.indexOf(QStringLiteral("first")));

    QCOMPARE(run({"--data-dir", m_fixture->dataDir(), "history", "--clear"}).exitCode, 0);
    // Shows that the clearing reached the preferences file and not just the object in memory.
    restart();
    history = run({"--data-dir", m_fixture->dataDir(), "history"});
    QCOMPARE(history.exitCode, 0);
    QCOMPARE(history.out, QString());
}

void TestCommandLineTool::runCommandLineReturnsTheExitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("--help") << QStringList {"--help"} << 0;
    QTest::newRow("usage error") << QStringList {"create"} << 2;
    QTest::newRow("projects") << QStringList {"projects"} << 0;
}

// Goes through the argc and argv functions that a main() would call, instead of using the tool
// directly as run() does.
void TestCommandLineTool::runCommandLineReturnsTheExitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);

    // Owns the bytes that argv points into, so it must outlive argv and stay unchanged once the
    // pointers are taken. The data folder is named here to keep the run inside the fixture's
    // folder.
    QList<QByteArray> storage {"brisma", "--data-dir", m_fixture->dataDir().toLocal8Bit()};
    for (const QString &argument : arguments)
        storage.append(argument.toLocal8Bit());
    std::vector<char *> argv;
    // The reference matters: data() of a copy would point to bytes that are gone after the
    // iteration.
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    // Holds for the usage error as well: a create without a prompt still belongs to the command
    // line.
    QVERIFY(isCommandLineInvocation(int(argv.size()), argv.data()));
    QCOMPARE(runCommandLine(int(argv.size()), argv.data()), exitCode);
}

// Makes two projects and two history entries, then searches each. The replies are queued in the
// order of the creates, because the first create has to receive the first one.
void TestCommandLineTool::searchProjectsAndHistory()
{
    ScriptedHttpServer &server = m_fixture->server();
    server.enqueue(
        QStringLiteral("/generate/v2/prompt"), WorkflowFixture::successReply(1, QStringLiteral("a red fox")));
    server.enqueue(QStringLiteral("/generate/v2/prompt"),
        WorkflowFixture::successReply(1, QStringLiteral("castle at dusk")));
    server.setFallbackReply(ScriptedReply::json("[]"));
    QCOMPARE(run({"--data-dir", m_fixture->dataDir(), "create", "a red fox"}).exitCode, 0);
    QCOMPARE(run({"--data-dir", m_fixture->dataDir(), "create", "castle at dusk"}).exitCode, 0);
    restart();

    // FOX finds "a red fox", so case does not count.
    const Run foxes = run({"--data-dir", m_fixture->dataDir(), "projects", "--search", "FOX", "--json"});
    QCOMPARE(foxes.exitCode, 0);
    const QJsonArray found = QJsonDocument::fromJson(foxes.out.toUtf8()).array();
    QCOMPARE(found.size(), 1);
    QCOMPARE(
        found.first().toObject().value(QStringLiteral("propmt")).toString(), QStringLiteral("a red fox"));

    // Quotes, OR and the asterisk are ordinary characters in a search. Read as operators they
    // would find both projects; taken literally they occur in neither prompt. Finding nothing is
    // no failure, so the status is 0 and the note goes to the error output.
    const Run none = run({"--data-dir", m_fixture->dataDir(), "projects", "--search", "\"dusk\" OR fox*"});
    QCOMPARE(none.exitCode, 0);
    QCOMPARE(none.out, QString());
    QCOMPARE(none.err, QStringLiteral("No project has \"\"dusk\" OR fox*\" in its prompt.\n"));

    // Part of a word is enough: cast finds castle.
    const Run history = run({"--data-dir", m_fixture->dataDir(), "history", "--search", "cast"});
    QCOMPARE(history.exitCode, 0);
    QVERIFY2(history.out.endsWith(QStringLiteral("  castle at dusk\n")), qPrintable(history.out));
    QCOMPARE(history.out.count(QLatin1Char('\n')), 1);

    // Clearing and searching together are refused as wrong usage, and both entries must still be
    // there afterwards.
    const Run both = run({"--data-dir", m_fixture->dataDir(), "history", "--clear", "--search", "fox"});
    QCOMPARE(both.exitCode, 2);
    QCOMPARE(LocalDataManager::shared().getPromptHistory()->size(), 2);
}

// The prompt and settings stored in a picture become those of the new request, unless an option on
// the command line says otherwise.
void TestCommandLineTool::createFromAPictureRestoresItsRecipe()
{
    // Written as another tool writes it, with a sampler we do not have.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.setText(QStringLiteral("parameters"),
        QStringLiteral(
            "a lighthouse in a storm\nSteps: 55, Sampler: DPM++ 2M Karras, CFG scale: 12, Seed: 777, "
            "Size: 768x512, Model: stable-diffusion-512-v2-1"));
    const QString path = m_fixture->dataDir() + QStringLiteral("/recipe.png");
    // For PNG the writer stores the image's text keys in the file, which is how the recipe gets to
    // the tool.
    QVERIFY(QImageWriter(path, "png").write(picture));
    m_fixture->server().enqueue(QStringLiteral("/generate/v2/prompt"), WorkflowFixture::successReply(1));
    m_fixture->server().setFallbackReply(ScriptedReply::json("[]"));

    const Run created = run({"--data-dir", m_fixture->dataDir(), "create", "--from", path, "--steps", "20"});
    QCOMPARE(created.exitCode, 0);
    // A sampler that is not known is reported but does not stop the run; the request below then
    // goes out with Automatic.
    QVERIFY2(created.err.contains(QStringLiteral("the sampler \u201cDPM++ 2M Karras\u201d")),
        qPrintable(created.err));
    ReceivedRequest generation;
    for (const ReceivedRequest &request : m_fixture->server().received()) {
        if (request.path == QLatin1String("/generate/v2/prompt"))
            generation = request;
    }
    // Use it only for fields the request carries, since a part that is absent has no content to
    // read.
    const auto field = [&](const char *name) { return generation.part(QString::fromLatin1(name))->content; };
    // The built-in "None" style adds its own text, as for any prompt typed.
    QCOMPARE(field("prompt"), QByteArray("a lighthouse in a storm No Style"));
    // The option given beside the picture wins over its recipe.
    QCOMPARE(field("steps"), QByteArray("20"));
    QCOMPARE(field("cfg_scale"), QByteArray("12"));
    QCOMPARE(field("seed"), QByteArray("777"));
    // Size is written as width by height, so 768x512 gives width 768 and height 512.
    QCOMPARE(field("width"), QByteArray("768"));
    QCOMPARE(field("height"), QByteArray("512"));
    QCOMPARE(field("engine"), QByteArray("stable-diffusion-512-v2-1"));
    QCOMPARE(field("sampler"), QByteArray("Automatic"));
    // With a recipe the picture supplies settings only and is not itself sent as a starting image.
    QVERIFY(!generation.part(QStringLiteral("imagePrompt")));
}

// A picture without a recipe serves as the starting image, and the prompt then has to come from
// the command line.
void TestCommandLineTool::createFromAPictureWithoutRecipeStartsFromIt()
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = m_fixture->dataDir() + QStringLiteral("/plain.png");
    QVERIFY(picture.save(path));

    // No reply is queued yet because this run must end as wrong usage, before any generation.
    const Run withoutPrompt = run({"--data-dir", m_fixture->dataDir(), "create", "--from", path});
    QCOMPARE(withoutPrompt.exitCode, 2);
    QVERIFY2(withoutPrompt.err.contains(QStringLiteral("carries no prompt")), qPrintable(withoutPrompt.err));

    m_fixture->server().enqueue(QStringLiteral("/generate/v2/prompt"), WorkflowFixture::successReply(1));
    m_fixture->server().setFallbackReply(ScriptedReply::json("[]"));
    const Run created = run({"--data-dir", m_fixture->dataDir(), "create", "--from", path, "a watercolour"});
    QCOMPARE(created.exitCode, 0);
    bool sentPicture = false;
    for (const ReceivedRequest &request : m_fixture->server().received()) {
        // The picture travels as the imagePrompt part, the same part that must be absent when a
        // recipe was found.
        if (request.path == QLatin1String("/generate/v2/prompt"))
            sentPicture = request.part(QStringLiteral("imagePrompt")).has_value();
    }
    QVERIFY(sentPicture);
}

// Provides the QCoreApplication whose event loop the wait in run() depends on.
QTEST_GUILESS_MAIN(TestCommandLineTool)
#include "tst_CommandLineTool.moc"
