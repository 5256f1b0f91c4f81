/*
 * Checks the project search end to end: prompts go into an SQLite file in a temporary folder and
 * are looked up through the store's index and through the view model that lists them. The same
 * expected results are checked again by matching each prompt in memory, so a difference between
 * index and matcher shows up. Further tests delete and add projects or open an older file, then
 * let FTS5 compare index and table. The data folder must be redirected before the database opens,
 * and the database closed before the folder is removed.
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

// Expected results name these by position, and projects are stored in this order, so a new prompt
// belongs at the end. A word added to one prompt can also change what other rows must find.
const QStringList prompts {
    QStringLiteral("Sunset over the mountains"),
    QStringLiteral("A red fox in the snow"),
    QStringLiteral("100% cotton \"quoted\" shirt"),
    QStringLiteral("Un café crème"),
    QStringLiteral("Москва ночью"),
    QStringLiteral("富士山の写真"),
    QStringLiteral("tree* with a star; DROP TABLE PromptStabilityData"),
    QStringLiteral("apple pie"),
};

// Passing nullopt gives a project with no prompt at all, which is not the same as an empty one.
// The image address is built from the project's own id.
PromptStabilityData project(const std::optional<QString> &prompt)
{
    PromptStabilityData made;
    made.propmt = prompt;
    made.isDraft = true;
    ResultImage image;
    image.url = QStringLiteral("https://images.example/%1.png").arg(made._id.toString(QUuid::WithoutBraces));
    made.resultImages.append(image);
    return made;
}

// Keeps the order of the list, so comparing the result checks order as well as content. A missing
// prompt turns into (none) so that it still counts as an entry.
QStringList promptsOf(const QList<PromptStabilityData> &projects)
{
    QStringList found;
    for (const PromptStabilityData &entry : projects)
        found.append(entry.propmt.value_or(QStringLiteral("(none)")));
    return found;
}

// Runs SQL on the file behind the store's back, as another program would.
bool executeOn(const QString &path, const char *sql)
{
    sqlite3 *handle = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &handle) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it still has to be closed;
        // closing a null handle does nothing.
        sqlite3_close(handle);
        return false;
    }
    const bool ok = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // The message belongs to the connection, so it is read before the close below.
    if (!ok)
        qWarning() << sqlite3_errmsg(handle);
    sqlite3_close(handle);
    return ok;
}

// FTS5's own check that the index holds exactly what the project table holds.
bool indexMatchesTheTable(const QString &path)
{
    // This insert stores no row: FTS5 takes the value in the column named after the table as a
    // command. With rank 1 it also compares the index with the content table, and a mismatch fails
    // the statement, which gives false here.
    return executeOn(path,
        "INSERT INTO PromptStabilityData_search (PromptStabilityData_search, rank) VALUES "
        "('integrity-check', 1)");
}

} // namespace

// Qt Test calls init and cleanup around each test function and each of its data rows, so rows
// share no stored projects. A slot ending in _data supplies the rows for the slot it is named
// after.
class TestProjectSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void searchFindsPromptsByTheirWords_data();
    void searchFindsPromptsByTheirWords();
    void indexFollowsAddsAndDeletes();
    void olderFileIsIndexedOnce_data();
    void olderFileIsIndexedOnce();

private:
    void addProjects(const QList<PromptStabilityData> &projects);

    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestProjectSearch::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    DeploymentConfig config = DeploymentConfig::current();
    config.dataDir = m_folder->path();
    DeploymentConfig::setCurrent(config);
    DBManager::shared().configureLocalDB();
    QVERIFY(DBManager::shared().localDB());
}

void TestProjectSearch::cleanup()
{
    // Closed first, because resetting the pointer deletes the folder with its contents, and an
    // open file can block that on some platforms.
    DBManager::shared().closeLocalDB();
    m_folder.reset();
}

void TestProjectSearch::addProjects(const QList<PromptStabilityData> &projects)
{
    ObjectStore &store = *DBManager::shared().localDB();
    // The whole list goes through one write call. The first add that fails ends the loop, and its
    // result is handed back instead of success.
    const StoreResult written = store.write([&] {
        for (const PromptStabilityData &entry : projects) {
            if (auto added = store.add(entry); !added)
                return added;
        }
        return StoreResult::success();
    });
    QVERIFY2(written.ok(), qPrintable(written.errorMessage()));
}

void TestProjectSearch::searchFindsPromptsByTheirWords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("one word, any case") << "FOX" << QStringList {prompts.at(1)};
    QTest::newRow("the start of a word while typing") << "moun" << QStringList {prompts.at(0)};
    // Prompt 0 also has "the" but lacks "snow", so only prompt 1 is left.
    QTest::newRow("two words, both needed") << "the snow" << QStringList {prompts.at(1)};
    QTest::newRow("no match") << "lighthouse" << QStringList {};
    QTest::newRow("a word shared by two") << "the" << QStringList {prompts.at(0), prompts.at(1)};
    QTest::newRow("quotes around a word") << "\"quoted\"" << QStringList {prompts.at(2)};
    QTest::newRow("an unbalanced quote") << "cotton\"" << QStringList {prompts.at(2)};
    // Read as query syntax, this would ask for apple or fox and find prompts 7 and 1. As plain
    // words all of them must occur in one prompt, and none has both apple and fox.
    QTest::newRow("query syntax is only words") << "apple\" OR \"fox" << QStringList {};
    QTest::newRow("a star is no wildcard") << "f*x" << QStringList {};
    QTest::newRow("a lone star matches all") << "*" << prompts;
    QTest::newRow("percent is no wildcard") << "100%" << QStringList {prompts.at(2)};
    // The words left are DROP, TABLE and PromptStabilityData, and prompt 6 has all three in its
    // text.
    QTest::newRow("SQL is only words")
        << "'; DROP TABLE PromptStabilityData; --" << QStringList {prompts.at(6)};
    QTest::newRow("accents folded") << "cafe creme" << QStringList {prompts.at(3)};
    // The typed word is the beginning of "ночью", so this needs the same prefix match as "moun"
    // above.
    QTest::newRow("Cyrillic") << "ночь" << QStringList {prompts.at(4)};
    QTest::newRow("Japanese") << "富士山" << QStringList {prompts.at(5)};
}

void TestProjectSearch::searchFindsPromptsByTheirWords()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);

    QList<PromptStabilityData> projects;
    for (const QString &prompt : prompts)
        projects.append(project(prompt));
    // Stored last, so it is also expected last in the list.
    projects.append(project(std::nullopt));
    addProjects(projects);
    QCOMPARE(DBManager::shared().localDB()->searchIndexPreparation(), ProjectSearchIndex::Preparation::built);

    MyProjectViewModel model;
    int reloads = 0;
    model.reloadModelView = [&] { ++reloads; };
    model.loadProjects();
    model.search(typed);
    // A query without words, such as the lone star, filters nothing out, so the project without a
    // prompt is expected too. Any other query must leave it out.
    if (PromptSearchQuery(typed).isEmpty())
        found.append(QStringLiteral("(none)"));
    QCOMPARE(promptsOf(model.promptStabilityData), found);
    // One reload comes from loadProjects and one from search.
    QCOMPARE(reloads, 2);

    // The index and the words of the prompts agree.
    QStringList byReading;
    for (const PromptStabilityData &entry : projects) {
        if (PromptSearchQuery(typed).matches(entry.propmt.value_or(QString())))
            byReading.append(entry.propmt.value_or(QStringLiteral("(none)")));
    }
    QCOMPARE(byReading, found);

    // Nothing typed was run as SQL: every project is still stored.
    QCOMPARE(DBManager::shared().localDB()->allPromptStabilityData().size(), prompts.size() + 1);
    model.search(QString());
    QCOMPARE(model.promptStabilityData.size(), prompts.size() + 1);
}

void TestProjectSearch::indexFollowsAddsAndDeletes()
{
    const PromptStabilityData fox = project(QStringLiteral("a red fox"));
    const PromptStabilityData foxes = project(QStringLiteral("two foxes asleep"));
    PromptStabilityData owl = project(QStringLiteral("an owl"));
    ResultImage second;
    second.url = QStringLiteral("https://images.example/owl-2.png");
    // Together with the image made by project, the owl has two. Removing image 0 below leaves one,
    // so the project must stay stored and searchable.
    owl.resultImages.append(second);
    addProjects({fox, foxes, owl});
    ObjectStore &store = *DBManager::shared().localDB();
    const PromptSearchQuery query(QStringLiteral("fox"));
    QCOMPARE(store.searchProjects(query), (QSet<QUuid> {fox._id, foxes._id}));

    QVERIFY(store.write([&] { return store.deleteObject(fox); }).ok());
    QVERIFY(store.write([&] { return store.removeResultImage(owl, 0); }).ok());
    QCOMPARE(store.searchProjects(query), (QSet<QUuid> {foxes._id}));
    QCOMPARE(store.searchProjects(PromptSearchQuery(QStringLiteral("owl"))), (QSet<QUuid> {owl._id}));

    // A project added by another program (the command line) is found at once.
    const PromptStabilityData cub = project(QStringLiteral("a fox cub"));
    addProjects({cub});
    QCOMPARE(store.searchProjects(query), (QSet<QUuid> {foxes._id, cub._id}));
    QVERIFY(indexMatchesTheTable(store.filePath()));

    // The list shown on screen drops a project deleted from it and does not bring it back.
    MyProjectViewModel model;
    model.loadProjects();
    model.search(QStringLiteral("fox"));
    QVERIFY(model.removeProject(cub));
    QVERIFY(store.write([&] { return store.deleteObject(cub); }).ok());
    // "fo" would match the cub as well, and loadProjects is not called again, so a stale copy kept
    // by the model would show up here.
    model.search(QStringLiteral("fo"));
    QCOMPARE(promptsOf(model.promptStabilityData), QStringList {QStringLiteral("two foxes asleep")});
}

void TestProjectSearch::olderFileIsIndexedOnce_data()
{
    QTest::addColumn<int>("schemaVersion");
    QTest::newRow("file of schema 0") << 0;
    QTest::newRow("file of schema 1 from before the index") << 1;
}

void TestProjectSearch::olderFileIsIndexedOnce()
{
    QFETCH(int, schemaVersion);
    DBManager::shared().closeLocalDB();
    const QString path = DBManager::defaultFilePath();
    // QFile::copy does not overwrite, so the file created by init has to go first.
    QFile::remove(path);
    QVERIFY(QFile::copy(QStringLiteral(BRISMA_TEST_DATA_DIR "/store/schema_v0.sqlite"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray setVersion = "PRAGMA user_version = " + QByteArray::number(schemaVersion);
    QVERIFY(executeOn(path, setVersion.constData()));

    DBManager::shared().configureLocalDB();
    ObjectStore *store = DBManager::shared().localDB();
    QVERIFY(store);
    QCOMPARE(store->searchIndexPreparation(), ProjectSearchIndex::Preparation::built);
    QCOMPARE(store->storedSchemaVersion(), ObjectStore::latestSchemaVersion);
    const auto found = store->searchProjects(PromptSearchQuery(QStringLiteral("lighth")));
    // Checked before the result is dereferenced, since the search can return no set at all.
    QVERIFY(found);
    QCOMPARE(found->size(), 1);
    QCOMPARE(store->promptStabilityData(*found->begin())->propmt, QStringLiteral("a lighthouse at dawn"));

    // Opening the same file a second time must find the index in place instead of building it
    // again.
    DBManager::shared().closeLocalDB();
    DBManager::shared().configureLocalDB();
    store = DBManager::shared().localDB();
    QCOMPARE(store->searchIndexPreparation(), ProjectSearchIndex::Preparation::alreadyThere);
    QCOMPARE(store->searchProjects(PromptSearchQuery(QStringLiteral("dawn")))->size(), 1);
    QVERIFY(indexMatchesTheTable(path));
}

QTEST_GUILESS_MAIN(TestProjectSearch)
#include "tst_ProjectSearch.moc"
