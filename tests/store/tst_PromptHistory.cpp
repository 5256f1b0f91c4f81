/*
 * Checks how sent prompts are stored in the preferences file, read back and cleared, both through
 * LocalDataManager and through a PromptHistoryViewModel, which takes up the stored list when it is
 * constructed. init() installs a standard store on a new temporary file and a clock that stands
 * still, so ids and time stamps are exact numbers. The store and the clock are shared by the whole
 * process, so cleanup() takes them out again after each test. Putting a second store object on the
 * same path stands for a later run or for another process. Fixture bytes and a python3 script
 * check the stored format from outside the writing code.
 */
#include "core/viewmodel/PromptHistoryViewModel.h"
#include "platform/PreferencesStore.h"
#include "platform/PropertyListCodec.h"
#include "store/LocalDataManager.h"
#include "store/PreferenceKeys.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Ends the whole run when the file cannot be opened. Empty bytes returned instead would pass for
// one more unreadable history and hide the missing fixture.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(BRISMA_TEST_DATA_DIR "/store/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// An absent history and an empty one both come out as an empty list, so tests that care about the
// difference compare the optional itself.
QStringList promptsOf(const std::optional<QList<PromptDataModel>> &history)
{
    QStringList prompts;
    for (const PromptDataModel &entry : history.value_or(QList<PromptDataModel> {}))
        prompts.append(entry.prompt);
    return prompts;
}

} // namespace

class TestPromptHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each row of a data-driven one,
    // so no row sees the file of another.
    void init();
    void cleanup();

    void firstAdditionGivesAOneEntryHistory();
    void additionsGoToTheFrontWithoutDeduplication();
    void twoAdditionsInOneSecondShareTheirId();
    void readsAHistoryWrittenByAStandardEncoder();
    void storedFormIsReadByAStandardDecoder();
    void unreadableHistoryIsReplacedByTheNewPrompt_data();
    void unreadableHistoryIsReplacedByTheNewPrompt();
    void clearingEmptiesTheOpenScreenAndTheStore();
    void clearingWithNothingStoredStillCompletes();
    void clearingWithNoScreenOpenStillCompletes();
    void applicationAndCommandLineKeepEachOthersPrompts();

private:
    QString preferencesPath() const { return m_dir->filePath(QStringLiteral("Preferences.plist")); }
    // The lambda keeps its own copy of the seconds, so the clock stays valid after this returns
    // and shows the same moment until it is set again.
    void setClock(double seconds)
    {
        LocalDataManager::shared().setClock([seconds] { return seconds; });
    }

    // Held by pointer so that each test can have a new directory; resetting it deletes the
    // directory with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPromptHistory::init()
{
    // Has to come first, because preferencesPath() dereferences m_dir.
    m_dir = std::make_unique<QTemporaryDir>();
    PreferencesStore::setStandard(std::make_shared<PreferencesStore>(preferencesPath()));
    // The id is the whole seconds, 1700000000, while the time stamp keeps the .25. Quarters and
    // eighths of a second are exact in a double at this size, so the tests can compare for
    // equality.
    setClock(1700000000.25);
}

void TestPromptHistory::cleanup()
{
    LocalDataManager::shared().setClock(nullptr);
    // Dropped before the directory goes, so that the standard store does not outlive its file.
    PreferencesStore::setStandard(nullptr);
    m_dir.reset();
}

void TestPromptHistory::firstAdditionGivesAOneEntryHistory()
{
    // With nothing stored the result is nullopt, not an empty list.
    QCOMPARE(LocalDataManager::shared().getPromptHistory(), std::nullopt);
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("a red fox"));

    // Read back from the file, as the next run would.
    PreferencesStore::setStandard(std::make_shared<PreferencesStore>(preferencesPath()));
    const auto history = LocalDataManager::shared().getPromptHistory();
    QVERIFY(history);
    QCOMPARE(*history, (QList<PromptDataModel> {{1700000000, QStringLiteral("a red fox"), 1700000000.25}}));
}

void TestPromptHistory::additionsGoToTheFrontWithoutDeduplication()
{
    setClock(1700000001.5);
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("first"));
    setClock(1700000002.5);
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("second"));
    setClock(1700000003.5);
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("first"));

    // Built after the additions, because the list is expected right after construction, with no
    // call to load it.
    const PromptHistoryViewModel model;
    QCOMPARE(promptsOf(model.promptHistoryDataModelArr), (QStringList {"first", "second", "first"}));
    QCOMPARE(model.promptHistoryDataModelArr->first().timeStamp, 1700000003.5);
    QCOMPARE(model.promptHistoryDataModelArr->last().id, 1700000001);
}

// 5.125 and 5.875 both give the id 1700000005: the fraction is cut off, as rounding would turn the
// second into 1700000006. An id therefore does not single out an entry; here only the time stamps
// tell the two apart.
void TestPromptHistory::twoAdditionsInOneSecondShareTheirId()
{
    setClock(1700000005.125);
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("one"));
    setClock(1700000005.875);
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("two"));

    const auto history = LocalDataManager::shared().getPromptHistory();
    // Guards the at() calls below, which need both entries to be there.
    QVERIFY(history && history->size() == 2);
    QCOMPARE(history->at(0).id, history->at(1).id);
    QCOMPARE(history->at(0).timeStamp, 1700000005.875);
    QCOMPARE(history->at(1).timeStamp, 1700000005.125);
}

void TestPromptHistory::readsAHistoryWrittenByAStandardEncoder()
{
    // The value under the key is the encoded list as plain bytes, so the fixture can be put there
    // without going through savePromptToHistory().
    QVERIFY(PreferencesStore::standard().setValue(
        PreferenceKeys::promptHistoryData, fixture("prompt_history.bplist")));
    const auto stored = LocalDataManager::shared().getPromptHistory();
    QCOMPARE(stored,
        (std::optional<QList<PromptDataModel>>(
            {{1700000100, QStringLiteral("a red fox in the snow"), 1700000100.75},
                {1700000050, QStringLiteral(u"Caf\u00e9 \U0001F3A8 at dusk"), 1700000050.25}})));

    // An addition has to decode the foreign list, put the new entry in front and keep the old ones
    // with their accent and emoji intact.
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("newest"));
    QCOMPARE(promptsOf(LocalDataManager::shared().getPromptHistory()),
        (QStringList {"newest", "a red fox in the snow", QStringLiteral(u"Caf\u00e9 \U0001F3A8 at dusk")}));
}

// The history is a property list inside a property list: the script loads the preferences file,
// then decodes the bytes it finds under promptHistoryData.
void TestPromptHistory::storedFormIsReadByAStandardDecoder()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    // Stamped by the clock from init(), which is why the older entry is expected at 1700000000.25.
    LocalDataManager::shared().savePromptToHistory(QStringLiteral(u"older \u2615"));
    setClock(1700000009.5);
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("newer"));

    QProcess process;
    process.start(python,
        {QStringLiteral("-c"),
            QStringLiteral(
                "import plistlib, sys\n"
                "prefs = plistlib.load(open(sys.argv[1], 'rb'))\n"
                "for e in plistlib.loads(prefs['promptHistoryData']):\n"
                "    print(type(e['id']).__name__, e['id'], e['prompt'], type(e['timeStamp']).__name__, "
                "e['timeStamp'], sorted(e))"),
            preferencesPath()});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    // Printing the type names checks that the id is stored as an integer and the time stamp as a
    // real number; sorted(e) lists the keys, so an extra or missing one shows up too.
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
        QStringLiteral(u"int 1700000009 newer float 1700000009.5 ['id', 'prompt', 'timeStamp']\n"
                       u"int 1700000000 older \u2615 float 1700000000.25 ['id', 'prompt', 'timeStamp']\n"));
}

void TestPromptHistory::unreadableHistoryIsReplacedByTheNewPrompt_data()
{
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("an entry lacks its time stamp") << QVariant(fixture("prompt_history_missing_key.bplist"));
    QTest::newRow("cut short") << QVariant(fixture("truncated.bplist"));
    // A well-formed property list of the wrong shape: it decodes, but its items are not entries.
    QTest::newRow("a list of texts") << QVariant(*PropertyListCodec::encode(QStringList {"a", "b"}));
    // Not even bytes, so reading fails before there is anything to decode.
    QTest::newRow("text instead of data") << QVariant(QStringLiteral("not a history"));
}

void TestPromptHistory::unreadableHistoryIsReplacedByTheNewPrompt()
{
    QFETCH(QVariant, stored);
    QVERIFY(PreferencesStore::standard().setValue(PreferenceKeys::promptHistoryData, stored));

    // The history screen opens on it without failing, showing nothing.
    const PromptHistoryViewModel model;
    QCOMPARE(model.promptHistoryDataModelArr, std::nullopt);

    LocalDataManager::shared().savePromptToHistory(QStringLiteral("just sent"));
    // The unreadable value is overwritten, leaving one entry, rather than blocking the addition.
    QCOMPARE(LocalDataManager::shared().getPromptHistory(),
        (std::optional<QList<PromptDataModel>>({{1700000000, QStringLiteral("just sent"), 1700000000.25}})));
}

void TestPromptHistory::clearingEmptiesTheOpenScreenAndTheStore()
{
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("a"));
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("b"));
    PromptHistoryViewModel model;
    QCOMPARE(model.promptHistoryDataModelArr->size(), 2);

    // Collecting the calls in a list checks three things at once: the callback ran exactly once,
    // with true, and before clearHistory() returned.
    QList<bool> completions;
    model.clearHistory([&](bool done) { completions.append(done); });
    QCOMPARE(completions, QList<bool> {true});
    // The open screen ends with a list that is present but empty, while in the store the key
    // itself is gone.
    QCOMPARE(
        model.promptHistoryDataModelArr, std::optional<QList<PromptDataModel>>(QList<PromptDataModel> {}));
    // A separate store object on the same path shows that the removal reached the file.
    QVERIFY(!PreferencesStore(preferencesPath()).contains(PreferenceKeys::promptHistoryData));

    // The next addition starts a new one-entry history.
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("c"));
    QCOMPARE(promptsOf(LocalDataManager::shared().getPromptHistory()), QStringList {"c"});
}

void TestPromptHistory::clearingWithNothingStoredStillCompletes()
{
    PromptHistoryViewModel model;
    QCOMPARE(model.promptHistoryDataModelArr, std::nullopt);
    QList<bool> completions;
    model.clearHistory([&](bool done) { completions.append(done); });
    QCOMPARE(completions, QList<bool> {true});
    // An absent list stays absent.
    QCOMPARE(model.promptHistoryDataModelArr, std::nullopt);
}

void TestPromptHistory::clearingWithNoScreenOpenStillCompletes()
{
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("a"));

    // The command line clears with no screen open.
    QList<bool> completions;
    LocalDataManager::shared().clearPromptHistory([&](bool done) { completions.append(done); });
    QCOMPARE(completions, QList<bool> {true});
    QCOMPARE(LocalDataManager::shared().getPromptHistory(), std::nullopt);
}

void TestPromptHistory::applicationAndCommandLineKeepEachOthersPrompts()
{
    // Two store objects on one file play two processes.
    auto application = std::make_shared<PreferencesStore>(preferencesPath());
    auto commandLine = std::make_shared<PreferencesStore>(preferencesPath());

    PreferencesStore::setStandard(application);
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("from the application"));
    // Makes the application's store read its one entry before the other store writes. Its next
    // addition would lose the command line's prompt if it built on that earlier reading.
    QCOMPARE(LocalDataManager::shared().getPromptHistory()->size(), 1);
    PreferencesStore::setStandard(commandLine);
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("from the command line"));
    PreferencesStore::setStandard(application);
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("from the application again"));

    QCOMPARE(promptsOf(LocalDataManager::shared().getPromptHistory()),
        (QStringList {"from the application again", "from the command line", "from the application"}));
}

QTEST_GUILESS_MAIN(TestPromptHistory)
#include "tst_PromptHistory.moc"
