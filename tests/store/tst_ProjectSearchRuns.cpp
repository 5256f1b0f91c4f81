/*
 * Checks that text without spaces between words, such as Japanese or Chinese, is found by any run
 * of characters inside a prompt, while Latin words still match only from their start. Prompts are
 * stored in a temporary SQLite file, searched through the store and the view model, and matched
 * once more in memory for comparison. Other tests change the stored projects, or remove the run
 * index from a closed file and open it again to see it rebuilt. As the database is shared, each
 * test opens it after redirecting the data folder and closes it before that folder goes.
 */
#include "core/model/PromptSearchQuery.h"
#include "core/viewmodel/MyProjectViewModel.h"
#include "platform/DeploymentConfig.h"
#include "store/DBManager.h"
#include "store/ObjectStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

// The rows below refer to these by position and expect results in this order. Several differ in
// one detail only: prompts 0 and 2 share "雪の中の" and part at the last character, while prompt 5 has
// 雪 and 中 side by side with no の.
const QStringList prompts {
    QStringLiteral("雪の中の狐"),
    QStringLiteral("森の狐と雪"),
    QStringLiteral("雪の中の猫"),
    QStringLiteral("A red fox in the snow"),
    QStringLiteral("snowy fox 雪の狐"),
    QStringLiteral("雪中的狐狸"),
    QStringLiteral("눈 속의 여우"),
    QStringLiteral("Sunset over the mountains"),
};

PromptStabilityData project(const QString &prompt)
{
    PromptStabilityData made;
    made.propmt = prompt;
    made.isDraft = true;
    return made;
}

QStringList promptsOf(const QList<PromptStabilityData> &projects)
{
    QStringList found;
    for (const PromptStabilityData &entry : projects)
        found.append(entry.propmt.value_or(QString()));
    return found;
}

// Opens its own connection, apart from the store's, and returns false if opening or any statement
// fails. The handle is closed on both paths, because SQLite can supply one even when opening
// fails.
bool executeOn(const QString &path, const char *sql)
{
    sqlite3 *handle = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &handle) != SQLITE_OK) {
        sqlite3_close(handle);
        return false;
    }
    const bool ok = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        qWarning() << sqlite3_errmsg(handle);
    sqlite3_close(handle);
    return ok;
}

// FTS5's own check that both indexes hold exactly what the project table holds.
bool indexesMatchTheTable(const QString &path)
{
    // sqlite3_exec stops at the first statement that fails, so a mismatch in either index gives
    // false. Rank 1 makes FTS5 compare with the content table and not just check the index against
    // itself.
    return executeOn(path,
        "INSERT INTO PromptStabilityData_search (PromptStabilityData_search, rank) VALUES ('integrity-check', 1); "
        "INSERT INTO PromptStabilityData_runs (PromptStabilityData_runs, rank) VALUES ('integrity-check', 1);");
}

} // namespace

// The projects' search finds runs of Chinese, Japanese and Korean text inside a prompt through
// the file's index, as it finds the words of Latin text.
class TestProjectSearchRuns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void searchFindsRunsInsidePrompts_data();
    void searchFindsRunsInsidePrompts();
    void runIndexFollowsAddsAndDeletes();
    void fileIndexedByWordsOnlyGainsTheRunIndexOnce();

private:
    void addProjects(const QList<PromptStabilityData> &projects);

    // Holds the folder of the current test; replacing or resetting it deletes the database file
    // inside.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestProjectSearchRuns::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    DeploymentConfig config = DeploymentConfig::current();
    config.dataDir = m_folder->path();
    // Has to come before configureLocalDB, so that the database is opened in the temporary folder.
    DeploymentConfig::setCurrent(config);
    DBManager::shared().configureLocalDB();
    QVERIFY(DBManager::shared().localDB());
}

void TestProjectSearchRuns::cleanup()
{
    DBManager::shared().closeLocalDB();
    m_folder.reset();
}

void TestProjectSearchRuns::addProjects(const QList<PromptStabilityData> &projects)
{
    ObjectStore &store = *DBManager::shared().localDB();
    const StoreResult written = store.write([&] {
        for (const PromptStabilityData &entry : projects) {
            // A failed add leaves the lambda at once, so later projects in the list are not tried.
            if (auto added = store.add(entry); !added)
                return added;
        }
        return StoreResult::success();
    });
    QVERIFY2(written.ok(), qPrintable(written.errorMessage()));
}

void TestProjectSearchRuns::searchFindsRunsInsidePrompts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("one character inside a prompt")
        << "狐" << QStringList {prompts.at(0), prompts.at(1), prompts.at(4), prompts.at(5)};
    // Prompt 5 has 中 followed by 的, so it does not match: the characters of a run must stand next
    // to each other.
    QTest::newRow("two characters") << "中の" << QStringList {prompts.at(0), prompts.at(2)};
    QTest::newRow("three characters, through the index") << "雪の中" << QStringList {prompts.at(0), prompts.at(2)};
    QTest::newRow("a longer run") << "の中の狐" << QStringList {prompts.at(0)};
    // Runs separated by a space may occur in any order: prompt 1 has 狐 before 雪 and prompt 0 the
    // other way round.
    QTest::newRow("two runs, both needed")
        << "狐 雪" << QStringList {prompts.at(0), prompts.at(1), prompts.at(4), prompts.at(5)};
    // Mixes a run of one character with one of three. Prompt 0 has the long run but no 猫, so both
    // conditions must apply together.
    QTest::newRow("a short and a long run") << "猫 雪の中" << QStringList {prompts.at(2)};
    // Prompt 3 has the word fox but no 雪, and prompt 0 the reverse; only prompt 4 has both.
    QTest::newRow("a run and a Latin word") << "fox 雪" << QStringList {prompts.at(4)};
    QTest::newRow("Chinese") << "狐狸" << QStringList {prompts.at(5)};
    QTest::newRow("Korean") << "여우" << QStringList {prompts.at(6)};
    QTest::newRow("no such run") << "鯨" << QStringList {};
    QTest::newRow("no such long run") << "雪の中の鯨" << QStringList {};
    QTest::newRow("Latin words as before") << "fox" << QStringList {prompts.at(3), prompts.at(4)};
    // "ox" is inside "fox", yet Latin text must not gain the match inside words that the other
    // scripts have.
    QTest::newRow("Latin only at the start of a word") << "ox" << QStringList {};
    // The quote splits the text into 雪 and の, each needed anywhere. Prompt 1 shows this: it has
    // both characters but not "雪の" in one piece. Prompt 5 has no の and stays out.
    QTest::newRow("a quote inside a run is only a character") << "雪\"の" << QStringList {
        prompts.at(0), prompts.at(1), prompts.at(2), prompts.at(4)};
}

void TestProjectSearchRuns::searchFindsRunsInsidePrompts()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);

    QList<PromptStabilityData> projects;
    for (const QString &prompt : prompts)
        projects.append(project(prompt));
    addProjects(projects);
    ObjectStore *store = DBManager::shared().localDB();
    QCOMPARE(store->searchIndexPreparation(), ProjectSearchIndex::Preparation::built);
    // The list comes from the index, not from reading the prompts.
    QVERIFY(store->searchProjects(PromptSearchQuery(typed)));

    MyProjectViewModel model;
    model.loadProjects();
    model.search(typed);
    // Compares lists, not sets, so the model must also keep the order in which the projects were
    // stored.
    QCOMPARE(promptsOf(model.promptStabilityData), found);

    // The index and the words of the prompts agree.
    QStringList byReading;
    for (const QString &prompt : prompts) {
        if (PromptSearchQuery(typed).matches(prompt))
            byReading.append(prompt);
    }
    QCOMPARE(byReading, found);
    QCOMPARE(store->allPromptStabilityData().size(), prompts.size());
}

void TestProjectSearchRuns::runIndexFollowsAddsAndDeletes()
{
    const PromptStabilityData fox = project(QStringLiteral("雪の中の狐"));
    const PromptStabilityData cat = project(QStringLiteral("雪の中の猫"));
    addProjects({fox, cat});
    ObjectStore &store = *DBManager::shared().localDB();
    const PromptSearchQuery longRun(QStringLiteral("雪の中"));
    QCOMPARE(store.searchProjects(longRun), (QSet<QUuid> {fox._id, cat._id}));

    QVERIFY(store.write([&] { return store.deleteObject(fox); }).ok());
    QCOMPARE(store.searchProjects(longRun), (QSet<QUuid> {cat._id}));
    // An empty set is expected, not a missing one: the index answered and found nothing, since the
    // cat's prompt has no 狐.
    QCOMPARE(store.searchProjects(PromptSearchQuery(QStringLiteral("狐"))), (QSet<QUuid> {}));
    // Here the run stands at the end of the prompt, after other characters, and must be found
    // there too.
    const PromptStabilityData cub = project(QStringLiteral("狐の子と雪の中"));
    addProjects({cub});
    QCOMPARE(store.searchProjects(longRun), (QSet<QUuid> {cat._id, cub._id}));
    QVERIFY(indexesMatchTheTable(store.filePath()));
}

void TestProjectSearchRuns::fileIndexedByWordsOnlyGainsTheRunIndexOnce()
{
    // One prompt for each kind of index, so that both can be checked after the file is opened
    // again.
    addProjects({project(QStringLiteral("雪の中の狐")), project(QStringLiteral("a red fox"))});
    // Read while the store is still open, because the path is needed after closing it.
    const QString path = DBManager::shared().localDB()->filePath();
    DBManager::shared().closeLocalDB();
    // As a file written before runs were indexed has it: the word index alone.
    QVERIFY(executeOn(path,
        "DROP TRIGGER PromptStabilityData_runs_insert; DROP TRIGGER PromptStabilityData_runs_delete; "
        "DROP TRIGGER PromptStabilityData_runs_update; DROP TABLE PromptStabilityData_runs;"));

    DBManager::shared().configureLocalDB();
    ObjectStore *store = DBManager::shared().localDB();
    QVERIFY(store);
    // The word index is still in the file, but the missing run index alone must count as work to
    // do.
    QCOMPARE(store->searchIndexPreparation(), ProjectSearchIndex::Preparation::built);
    // This project was stored before the run index was dropped, so finding it shows that the
    // rebuilt index takes in existing rows, not just new ones.
    QCOMPARE(store->searchProjects(PromptSearchQuery(QStringLiteral("の中の狐")))->size(), 1);
    QCOMPARE(store->searchProjects(PromptSearchQuery(QStringLiteral("fox")))->size(), 1);
    QVERIFY(indexesMatchTheTable(path));

    DBManager::shared().closeLocalDB();
    DBManager::shared().configureLocalDB();
    store = DBManager::shared().localDB();
    // With both indexes present, opening the file again must not rebuild them.
    QCOMPARE(store->searchIndexPreparation(), ProjectSearchIndex::Preparation::alreadyThere);
    QCOMPARE(store->searchProjects(PromptSearchQuery(QStringLiteral("雪の中")))->size(), 1);
}

// Supplies main with a QCoreApplication, so the test needs no display. The moc file is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestProjectSearchRuns)
#include "tst_ProjectSearchRuns.moc"
