/*
 * Checks how projects are written, read back, migrated, paged and deleted, using real SQLite files
 * in a temporary directory made anew for each test. Some tests open an ObjectStore by path; others
 * go through the shared DBManager, whose default file lies in the data directory that init()
 * configures. MyProjectViewModel loads from that shared store, so a test has to configure it
 * before it expects a load to bring anything. Raw sqlite3 connections act as other programs: they
 * lock the file, fill it with foreign content or leave it half written. The program can also start
 * itself as a child that commits a project and is killed, which is why it has its own main().
 */
#include "core/viewmodel/MyProjectViewModel.h"
#include "platform/DeploymentConfig.h"
#include "store/DBManager.h"
#include "store/ObjectStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Sets no _id. The tests rely on each new project and image bringing an identity of its own, and
// on copies keeping it.
PromptStabilityData makeProject(const QString &prompt, const QStringList &urls, bool isDraft = true)
{
    PromptStabilityData project;
    project.propmt = prompt;
    project.isDraft = isDraft;
    for (const QString &url : urls) {
        ResultImage image;
        image.url = url;
        image.date = 1700000000;
        project.resultImages.append(image);
    }
    return project;
}

// An image without a url gives an empty string, so the positions in the result match those in the
// project.
QStringList urlsOf(const PromptStabilityData &project)
{
    QStringList urls;
    for (const ResultImage &image : project.resultImages)
        urls.append(image.url.value_or(QString()));
    return urls;
}

// Returns null when the file can't be opened, after logging the reason, so a failed QVERIFY on the
// result has its explanation in the test output.
std::unique_ptr<ObjectStore> openStore(
    const QString &path, ObjectStore::MigrationBlock migration = {}, int busyTimeoutMs = 2000)
{
    ObjectStore::Configuration configuration;
    configuration.filePath = path;
    configuration.migrationBlock = std::move(migration);
    configuration.busyTimeoutMs = busyTimeoutMs;
    QString error;
    auto store = ObjectStore::open(configuration, &error);
    if (!store)
        qWarning().noquote() << error;
    return store;
}

// Adds all the projects in one transaction. The first failed add is returned from the block, which
// makes the whole write fail and stores none of them.
StoreResult addAll(ObjectStore &store, const QList<PromptStabilityData> &projects)
{
    return store.write([&] {
        for (const auto &project : projects) {
            if (auto added = store.add(project); !added)
                return added;
        }
        return StoreResult::success();
    });
}

// The state a write leaves on disk when the process dies in the middle of it: the file with some
// of the write's pages already in it, and the journal that holds what they were. Taken from a
// raw connection whose tiny cache makes the write spill into the file before it commits.
std::pair<QByteArray, QByteArray> interruptedWrite(const QString &path, const char *change)
{
    sqlite3 *raw = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &raw) != SQLITE_OK)
        return {};
    // With room for about one page in the cache, SQLite has to write changed pages to the file
    // while the transaction is still open. BEGIN keeps it open across the change below.
    sqlite3_exec(raw, "PRAGMA cache_size = 1; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(raw, change, nullptr, nullptr, nullptr);
    QFile file(path);
    QFile journal(path + QStringLiteral("-journal"));
    // Stays empty if either file can't be opened, for instance when the change was too small to
    // need a journal on disk. The caller checks for that.
    std::pair<QByteArray, QByteArray> state;
    if (file.open(QIODevice::ReadOnly) && journal.open(QIODevice::ReadOnly))
        state = {file.readAll(), journal.readAll()};
    // Has to come after the reading: the rollback restores the file and does away with the
    // journal, which are the two things captured above.
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return state;
}

// A short write counts as a failure too, since the size written is compared with the size asked
// for.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Child mode: commits one project, says so, and is killed before it can close anything.
int commitThenDie(const QString &path)
{
    // Exit codes tell the cases apart: 2 means the project was not stored, 3 that the kill did not
    // work. On success there is no exit code, because a signal ends the process.
    auto store = openStore(path);
    if (!store
        || !addAll(*store, {makeProject(QStringLiteral("kept"), {QStringLiteral("https://i/kept.png")})}))
        return 2;
    std::printf("committed\n");
    // Output to a pipe is buffered, and a killed process never flushes it. Without this the parent
    // would not see the line.
    std::fflush(stdout);
    // SIGKILL can't be caught, so no destructor runs and the store is not closed.
    std::raise(SIGKILL);
    return 3;
}

} // namespace

// The tests share the temporary directory and the DBManager singleton. init() and cleanup() renew
// the first and close the second around each test and each data row, so no test sees another's
// files.
class TestObjectStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void projectsSurviveAReopenInTheOrderAdded();
    void versionZeroFileOpensThroughTheMigrationWithoutChange();
    void newFileNeedsNoMigration();
    void dbManagerLogsTheOldSchemaVersion();
    void filesThatCannotBeOpened_data();
    void filesThatCannotBeOpened();
    void filesNotOursAreSetAsideUnchanged_data();
    void filesNotOursAreSetAsideUnchanged();
    void journalBesideTheFile_data();
    void journalBesideTheFile();
    void unreadableProjectsAreAFailureNotAnEmptyList_data();
    void unreadableProjectsAreAFailureNotAnEmptyList();
    void failedTransactionStoresNothing_data();
    void failedTransactionStoresNothing();
    void busyFileFailsTheWriteAndStoresNothing();
    void changesOutsideAWriteAreRefused();
    void committedWriteSurvivesTheProcessBeingKilled();
    void removingImagesKeepsTheRestInOrderAndTheImagesInTheFile();
    void deletingTheOnlyImageDeletesTheProjectButNotTheImage();
    void loadProjectsKeepsDraftsInStoreOrder();
    void loadProjectsWithoutAStoreChangesNothing();
    void loadingInPagesEndsWithTheWholeList_data();
    void loadingInPagesEndsWithTheWholeList();
    void loadingInPagesSeesChangesMadeBetweenPages();
    void removeProjectGoesByIdentityNotByValue();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestObjectStore::init()
{
    // Replacing the pointer gives an empty directory, and the configuration then points
    // DBManager's default path into it.
    m_dir = std::make_unique<QTemporaryDir>();
    DeploymentConfig config;
    config.dataDir = m_dir->path();
    DeploymentConfig::setCurrent(config);
}

void TestObjectStore::cleanup()
{
    // The singleton outlives the test, so its store is closed before the directory with its file
    // goes. The next test then starts without an open store.
    DBManager::shared().closeLocalDB();
    m_dir.reset();
}

void TestObjectStore::projectsSurviveAReopenInTheOrderAdded()
{
    const QString path = m_dir->filePath(QStringLiteral("Projects.sqlite"));
    // The prompt holds an accented letter and a character outside the 16-bit range, to check that
    // text comes back whole.
    PromptStabilityData first
        = makeProject(QStringLiteral(u"caf\u00e9 \U0001F3A8"), {"https://i/1.png", "https://i/2.png"});
    first.cfgScale = 12;
    first.egine = QStringLiteral("Stable Diffusion XL");
    first.width = 768;
    first.height = 1024;
    first.sampler = QStringLiteral("k_euler");
    first.steps = 50;
    // One image without a date and with a local name, beside one with a date, so that missing and
    // present values are both read back.
    first.resultImages[1].date.reset();
    first.resultImages[1].imageName = QStringLiteral("local.png");
    PromptStabilityData second = makeProject(QString(), {});
    // A missing prompt, which has to come back as missing and not as an empty string. This project
    // has no images either.
    second.propmt.reset();
    PromptStabilityData third = makeProject(QStringLiteral("third"), {"https://i/3.png"});

    {
        // The inner scope closes the store, so what is compared below comes from the file and not
        // from memory.
        auto store = openStore(path);
        QVERIFY(store);
        // Two separate writes, so the order is checked across transactions as well as within one.
        QVERIFY(addAll(*store, {first, second}));
        QVERIFY(addAll(*store, {third}));
    }
    auto reopened = openStore(path);
    QVERIFY(reopened);
    QCOMPARE(reopened->storedSchemaVersion(), ObjectStore::latestSchemaVersion);
    const auto stored = reopened->allPromptStabilityData();
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored.at(0), first);
    QCOMPARE(stored.at(1), second);
    QCOMPARE(stored.at(2), third);
    QCOMPARE(reopened->promptStabilityData(third._id), std::optional<PromptStabilityData>(third));
}

void TestObjectStore::versionZeroFileOpensThroughTheMigrationWithoutChange()
{
    const QString path = m_dir->filePath(QStringLiteral("Projects.sqlite"));
    QVERIFY(QFile::copy(QStringLiteral(BRISMA_TEST_DATA_DIR "/store/schema_v0.sqlite"), path));
    // A copied file takes over the permissions of its source, which may be read-only in a source
    // tree. The migration has to write to it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    QList<quint64> migratedFrom;
    auto store = openStore(path, [&](quint64 version) { migratedFrom.append(version); });
    QVERIFY(store);
    // The block is called once, with the version found in the file.
    QCOMPARE(migratedFrom, QList<quint64> {0});
    QCOMPARE(store->storedSchemaVersion(), ObjectStore::latestSchemaVersion);

    const auto projects = store->allPromptStabilityData();
    QCOMPARE(projects.size(), 1);
    const PromptStabilityData &project = projects.first();
    QCOMPARE(project._id, QUuid(QStringLiteral("00000000-0000-4000-8000-000000000001")));
    QCOMPARE(project.propmt, std::optional<QString>(QStringLiteral("a lighthouse at dawn")));
    QCOMPARE(project.egine, QStringLiteral("Stable Diffusion XL"));
    QCOMPARE(project.cfgScale, 9);
    QCOMPARE(project.height, 768);
    QCOMPARE(project.width, 512);
    QCOMPARE(project.sampler, QStringLiteral("k_euler"));
    QCOMPARE(project.steps, 40);
    QVERIFY(project.isDraft);
    QCOMPARE(urlsOf(project), (QStringList {"https://images.example/a.png", "https://images.example/b.png"}));
    QCOMPARE(project.resultImages.at(0).date, std::optional<qint64>(1700000000));
    QCOMPARE(project.resultImages.at(1).date, std::nullopt);
    // The project lists two images but the file holds three. The third belongs to no project and
    // has to survive the migration too.
    QCOMPARE(store->allResultImages().size(), 3);

    // The file now carries the latest version: the next start does not migrate again.
    store.reset();
    // Emptied so that the last check sees only calls made by the second opening.
    migratedFrom.clear();
    QVERIFY(openStore(path, [&](quint64 version) { migratedFrom.append(version); }));
    QVERIFY(migratedFrom.isEmpty());
}

void TestObjectStore::newFileNeedsNoMigration()
{
    bool migrated = false;
    // The directory "new" does not exist yet, so opening the store has to create it along with the
    // file.
    auto store = openStore(
        m_dir->filePath(QStringLiteral("new/Projects.sqlite")), [&](quint64) { migrated = true; });
    QVERIFY(store);
    QVERIFY(!migrated);
    QCOMPARE(store->storedSchemaVersion(), ObjectStore::latestSchemaVersion);
    QVERIFY(store->allPromptStabilityData().isEmpty());
}

void TestObjectStore::dbManagerLogsTheOldSchemaVersion()
{
    QVERIFY(QFile::copy(
        QStringLiteral(BRISMA_TEST_DATA_DIR "/store/schema_v0.sqlite"), DBManager::defaultFilePath()));
    QFile::setPermissions(DBManager::defaultFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    QLoggingCategory::setFilterRules(QStringLiteral("brisma.diagnostics.debug=true"));
    // An announced message that never comes fails the test, so this line is itself the check that
    // the old version is logged. The category is switched on above because the message is a debug
    // one.
    QTest::ignoreMessage(QtDebugMsg, "old schema 0");
    DBManager::shared().configureLocalDB();
    // Puts the default rules back, so that the debug output does not spill into later tests.
    QLoggingCategory::setFilterRules(QString());

    QVERIFY(DBManager::shared().localDB());
    QVERIFY(DBManager::shared().openError().isEmpty());
    QCOMPARE(DBManager::shared().localDB()->allPromptStabilityData().size(), 1);
}

void TestObjectStore::filesThatCannotBeOpened_data()
{
    // A row with "sql" starts from a valid file of ours and changes it with that statement.
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QByteArray>("rawContent");
    QTest::addColumn<QString>("reason");

    // SQLite keeps user_version in the file header for the application's use. Here it is set above
    // the version this store can handle, while the tables stay ours.
    QTest::newRow("ours, written with a newer schema")
        << QByteArray("PRAGMA user_version = 3;") << QByteArray() << "newer version";
}

void TestObjectStore::filesThatCannotBeOpened()
{
    QFETCH(QByteArray, sql);
    QFETCH(QByteArray, rawContent);
    QFETCH(QString, reason);

    const QString path = DBManager::defaultFilePath();
    if (!sql.isEmpty()) {
        // The temporary store creates a valid file and closes it within this statement, before the
        // raw connection changes it.
        QVERIFY(openStore(path));
        sqlite3 *raw = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        QCOMPARE(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rawContent);
    }
    // Taken before the manager sees the file, so that the last check can show that a refused file
    // is left as it was, byte for byte.
    const QByteArray before = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    QLoggingCategory::setFilterRules(QStringLiteral("brisma.diagnostics.debug=true"));
    QTest::ignoreMessage(QtDebugMsg, "DB failes to load");
    // The warning has to name the file. The path is escaped because its dots would otherwise match
    // any character.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(path)));
    DBManager::shared().configureLocalDB();
    QLoggingCategory::setFilterRules(QString());

    // A newer file of ours is refused and left in place, not moved away: there is no store
    // afterwards, and openError() gives the reason.
    QVERIFY(!DBManager::shared().localDB());
    QVERIFY2(DBManager::shared().openError().contains(reason), qPrintable(DBManager::shared().openError()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestObjectStore::filesNotOursAreSetAsideUnchanged_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QByteArray>("rawContent");

    // A new SQLite file has user_version 0, the same number as the old schema. The version alone
    // can't tell this file from one of ours, so the tables have to decide.
    QTest::newRow("another program's database")
        << QByteArray("CREATE TABLE notes (text); INSERT INTO notes VALUES ('mine');") << QByteArray();
    // The number is higher than ours, but the file must be set aside as foreign and not refused as
    // one written by a newer version.
    QTest::newRow("another program's database with a version of its own")
        << QByteArray("CREATE TABLE items (x); PRAGMA user_version = 7;") << QByteArray();
    // The three tables beside "notes" carry the names the store uses, so finding them is not
    // enough to take the file as ours.
    QTest::newRow("ours in part: a table of another program beside them")
        << QByteArray("CREATE TABLE PromptStabilityData (x); CREATE TABLE ResultImage (x); "
                      "CREATE TABLE PromptStabilityData_resultImages (x); CREATE TABLE notes (x);")
        << QByteArray();
    // One page of the letter x, without the header a SQLite file begins with.
    QTest::newRow("not a database") << QByteArray() << QByteArray(4096, 'x');
}

void TestObjectStore::filesNotOursAreSetAsideUnchanged()
{
    QFETCH(QByteArray, sql);
    QFETCH(QByteArray, rawContent);

    const QString path = DBManager::defaultFilePath();
    // Unlike in the test for refused files, no store creates the file first: the statements run on
    // a new, empty database.
    if (!sql.isEmpty()) {
        sqlite3 *raw = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        QCOMPARE(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rawContent);
    }
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    // Closed before the manager runs, since the file is about to be moved to another name.
    original.close();

    // Setting a file aside has to be logged, and the test fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("set aside")));
    DBManager::shared().configureLocalDB();

    // A new, empty file of ours in its place.
    ObjectStore *store = DBManager::shared().localDB();
    QVERIFY2(store, qPrintable(DBManager::shared().openError()));
    QCOMPARE(store->storedSchemaVersion(), ObjectStore::latestSchemaVersion);
    QVERIFY(store->allPromptStabilityData().isEmpty());
    // The new store has to accept writes, not merely open.
    QVERIFY(addAll(*store, {makeProject(QStringLiteral("new"), {"https://i/1.png"})}));

    // The old one beside it, byte for byte, and the user told where.
    const QStringList aside = QDir(m_dir->path()).entryList({QStringLiteral("Projects.sqlite.unreadable-*")});
    // Exactly one file: there was no journal here to set aside with it.
    QCOMPARE(aside.size(), 1);
    QFile kept(m_dir->filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);
    // The message has to contain the new file name, so the user can find the old data.
    QVERIFY2(DBManager::shared().setAsideMessage().contains(aside.first()),
        qPrintable(DBManager::shared().setAsideMessage()));
}

void TestObjectStore::journalBesideTheFile_data()
{
    QTest::addColumn<bool>("stale");

    // A crash in the middle of a write: the journal puts the file back as it was before it.
    QTest::newRow("our own journal, left by a crash") << false;
    // A journal that belongs to another file (a file copied back without its journal, a journal
    // left from an older one): played back, it would write another database's pages into ours.
    QTest::newRow("a stale journal of another database") << true;
}

void TestObjectStore::journalBesideTheFile()
{
    QFETCH(bool, stale);
    const QString path = DBManager::defaultFilePath();
    QList<PromptStabilityData> projects;
    // About 3000 characters for each of 200 projects make the file far larger than the one-page
    // cache in interruptedWrite(), so the deletion there is sure to spill to disk.
    for (int index = 0; index < 200; ++index)
        projects.append(
            makeProject(QStringLiteral("project %1 ").arg(index) + QString(3000, u'x'), {"https://i/1.png"}));
    {
        auto store = openStore(path);
        QVERIFY(store);
        QVERIFY(addAll(*store, projects));
    }
    QByteArray file, journal;
    if (stale) {
        // This name does not match the patterns listed further down, so the helper database is not
        // counted among the files set aside.
        const QString other = m_dir->filePath(QStringLiteral("other.sqlite"));
        sqlite3 *raw = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(other).constData(), &raw), SQLITE_OK);
        // The recursive query counts from 1 to 60, which gives 60 rows of 3000 random bytes, about
        // 180,000 bytes in all. That is enough for the update below to spill.
        QCOMPARE(
            sqlite3_exec(raw,
                "CREATE TABLE notes (text); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                "WHERE i < 60) INSERT INTO notes SELECT randomblob(3000) FROM n;",
                nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
        // Only the journal of the other database is kept. It is paired with our own intact file,
        // read below.
        journal = interruptedWrite(other, "UPDATE notes SET text = randomblob(3000)").second;
        QFile ours(path);
        QVERIFY(ours.open(QIODevice::ReadOnly));
        file = ours.readAll();
    } else {
        // Both parts come from the same moment of one write, so this journal does fit the file.
        std::tie(file, journal)
            = interruptedWrite(path, "DELETE FROM ResultImage; DELETE FROM PromptStabilityData");
    }
    QVERIFY(!file.isEmpty());
    // A journal made safe on disk, as one is before a write touches the file: one that would be
    // played back.
    QVERIFY(journal.startsWith(QByteArray::fromHex("d9d505f920a163d7")));
    // Written only now, after the raw connection has rolled back and closed. This brings back the
    // half-written state that its rollback had undone.
    QVERIFY(writeFile(path, file));
    QVERIFY(writeFile(path + QStringLiteral("-journal"), journal));

    // Only the stale journal leads to a warning. Our own is played back quietly.
    if (stale)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("set aside")));
    DBManager::shared().configureLocalDB();
    ObjectStore *store = DBManager::shared().localDB();
    QVERIFY2(store, qPrintable(DBManager::shared().openError()));
    // The dot after "sqlite" makes the pattern match files set aside, but neither the projects
    // file itself nor its "-journal".
    const QStringList aside = QDir(m_dir->path()).entryList({QStringLiteral("Projects.sqlite.*")});
    if (!stale) {
        // All 200 projects are back, in order and with equal contents, although the interrupted
        // write was deleting them.
        QCOMPARE(store->allPromptStabilityData(), projects);
        QVERIFY2(aside.isEmpty(), qPrintable(aside.join(u' ')));
        QVERIFY(DBManager::shared().setAsideMessage().isEmpty());
        return;
    }
    // The file and its journal kept beside a new one, both as they were found.
    QVERIFY(store->allPromptStabilityData().isEmpty());
    const QStringList kept = QDir(m_dir->path()).entryList({QStringLiteral("Projects.sqlite.unreadable-*")});
    QCOMPARE(kept.size(), 2);
    // The listing is sorted by name, and the checks count on the file coming before its journal.
    QFile keptFile(m_dir->filePath(kept.first()));
    QFile keptJournal(m_dir->filePath(kept.last()));
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    QVERIFY(keptJournal.open(QIODevice::ReadOnly));
    QVERIFY2(keptFile.readAll() == file, "the projects file set aside is the one found");
    QCOMPARE(keptJournal.readAll(), journal);
    // The wider pattern finds the same two, so nothing else was left beside the new file.
    QVERIFY2(aside.size() == 2, qPrintable(aside.join(u' ')));
    QVERIFY2(DBManager::shared().setAsideMessage().contains(kept.first()),
        qPrintable(DBManager::shared().setAsideMessage()));
}

void TestObjectStore::unreadableProjectsAreAFailureNotAnEmptyList_data()
{
    QTest::addColumn<bool>("damaged");

    QTest::newRow("file damaged after it was opened") << true;
    QTest::newRow("file held by another process") << false;
}

// An unreadable store must not look like an empty one, or a user would seem to have lost every
// project.
void TestObjectStore::unreadableProjectsAreAFailureNotAnEmptyList()
{
    QFETCH(bool, damaged);
    const QString path = m_dir->filePath(QStringLiteral("Projects.sqlite"));
    {
        auto store = openStore(path);
        QVERIFY(store);
        QList<PromptStabilityData> many;
        for (int index = 0; index < 300; ++index)
            many.append(makeProject(QStringLiteral("project %1 ").arg(index) + QString(200, QLatin1Char('x')),
                {"https://i/1.png"}));
        QVERIFY(addAll(*store, many));
    }
    // A short wait of 50 ms lets the locked row fail quickly instead of after the default 2000 ms.
    auto store = openStore(path, {}, 50);
    QVERIFY(store);
    sqlite3 *other = nullptr;
    if (damaged) {
        QFile file(path);
        // The store is already open, so the damage shows only when the read reaches pages that are
        // gone. With 300 projects the file is large enough for half of it to matter.
        QVERIFY(file.resize(file.size() / 2));
    } else {
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
        // In rollback-journal mode an exclusive transaction keeps out readers as well as writers.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }

    // Starts with an old entry to show that a failed read empties the list and does not leave
    // outdated projects in it.
    QList<PromptStabilityData> projects {makeProject(QStringLiteral("stale"), {})};
    const StoreResult read = store->readAllPromptStabilityData(projects);
    QVERIFY(!read.ok());
    QVERIFY2(
        read.errorMessage().contains(QStringLiteral("could not be read")), qPrintable(read.errorMessage()));
    QVERIFY(projects.isEmpty());

    // Set only in the locked row. Once the lock is gone the same store has to read all 300
    // projects, so a failed read does not spoil the connection.
    if (other) {
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QVERIFY(store->readAllPromptStabilityData(projects));
        QCOMPARE(projects.size(), 300);
    }
}

void TestObjectStore::failedTransactionStoresNothing_data()
{
    QTest::addColumn<bool>("repeatTheSameObject");

    // Both rows fail after one add has succeeded, so there is something to roll back. In one the
    // store reports the failure, in the other the caller does.
    QTest::newRow("second add repeats an _id already added") << true;
    QTest::newRow("block fails after its add") << false;
}

void TestObjectStore::failedTransactionStoresNothing()
{
    QFETCH(bool, repeatTheSameObject);
    auto store = openStore(m_dir->filePath(QStringLiteral("Projects.sqlite")));
    QVERIFY(store);
    const PromptStabilityData project
        = makeProject(QStringLiteral("p"), {"https://i/1.png", "https://i/2.png"});

    const StoreResult result = store->write([&] {
        if (auto added = store->add(project); !added)
            return added;
        if (repeatTheSameObject)
            return store->add(project);
        // A failure returned by the block undoes the write, even though no database call went
        // wrong.
        return StoreResult::failure(QStringLiteral("the caller gave up"));
    });

    QVERIFY(!result.ok());
    QVERIFY(!result.errorMessage().isEmpty());
    QVERIFY(store->allPromptStabilityData().isEmpty());
    // The two images went in with the project, so they have to disappear with it.
    QVERIFY(store->allResultImages().isEmpty());
    // The store is usable again afterwards.
    QVERIFY(addAll(*store, {project}));
    QCOMPARE(store->allPromptStabilityData().size(), 1);
}

void TestObjectStore::busyFileFailsTheWriteAndStoresNothing()
{
    const QString path = m_dir->filePath(QStringLiteral("Projects.sqlite"));
    // No waiting at all: a write that meets a lock fails at once.
    auto store = openStore(path, {}, 0);
    QVERIFY(store);

    // Another process (the command line) is in the middle of its own write.
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    // The write has to get its lock before it runs the block. Otherwise a block that also changes
    // things in memory would have done so for a write that never happened.
    bool blockRan = false;
    const StoreResult result = store->write([&] {
        blockRan = true;
        return store->add(makeProject(QStringLiteral("p"), {"https://i/1.png"}));
    });
    QVERIFY(!result.ok());
    QVERIFY2(result.errorMessage().contains(QStringLiteral("locked")), qPrintable(result.errorMessage()));
    QVERIFY(!blockRan);

    QCOMPARE(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Read only after the other connection has let go, since its lock would stop this read too.
    QVERIFY(store->allPromptStabilityData().isEmpty());
}

// Adding, deleting and removing an image work only inside write(). Called on their own they fail
// and change neither the file nor the object passed in.
void TestObjectStore::changesOutsideAWriteAreRefused()
{
    auto store = openStore(m_dir->filePath(QStringLiteral("Projects.sqlite")));
    QVERIFY(store);
    PromptStabilityData project = makeProject(QStringLiteral("p"), {"https://i/1.png"});
    QVERIFY(!store->add(project).ok());
    QVERIFY(store->allPromptStabilityData().isEmpty());

    QVERIFY(addAll(*store, {project}));
    QVERIFY(!store->deleteObject(project).ok());
    QVERIFY(!store->removeResultImage(project, 0).ok());
    // The refused removal must not touch the copy in memory, or it would no longer agree with the
    // file.
    QCOMPARE(project.resultImages.size(), 1);
    QCOMPARE(store->allPromptStabilityData(), QList<PromptStabilityData> {project});
}

void TestObjectStore::committedWriteSurvivesTheProcessBeingKilled()
{
    const QString path = m_dir->filePath(QStringLiteral("Projects.sqlite"));
    QProcess child;
    // Starts this same program with the argument that main() looks for.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--commit-then-die"), path});
    QVERIFY(child.waitForFinished(30000));
    // A process ended by a signal counts as crashed, while a return with code 2 or 3 would be a
    // normal exit.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // The child prints this after its write has returned, so the kill is known to come after the
    // commit.
    QCOMPARE(child.readAllStandardOutput(), QByteArray("committed\n"));

    auto store = openStore(path);
    QVERIFY(store);
    const auto projects = store->allPromptStabilityData();
    QCOMPARE(projects.size(), 1);
    QCOMPARE(projects.first().propmt, std::optional<QString>(QStringLiteral("kept")));
    QCOMPARE(urlsOf(projects.first()), QStringList {"https://i/kept.png"});
}

// Follows the indexes as the list shrinks: from a, b, c, d, removing 1 leaves a, c, d, and
// removing 2 then leaves a, c. The project in memory is changed together with the file.
void TestObjectStore::removingImagesKeepsTheRestInOrderAndTheImagesInTheFile()
{
    const QString path = m_dir->filePath(QStringLiteral("Projects.sqlite"));
    auto store = openStore(path);
    QVERIFY(store);
    PromptStabilityData project
        = makeProject(QStringLiteral("p"), {"https://i/a", "https://i/b", "https://i/c", "https://i/d"});
    QVERIFY(addAll(*store, {project}));

    QVERIFY(store->write([&] { return store->removeResultImage(project, 1); }));
    QCOMPARE(urlsOf(project), (QStringList {"https://i/a", "https://i/c", "https://i/d"}));
    QVERIFY(store->write([&] { return store->removeResultImage(project, 2); }));
    QCOMPARE(urlsOf(project), (QStringList {"https://i/a", "https://i/c"}));
    // Two images are left, so index 2 is now past the end and the write has to fail.
    QVERIFY(!store->write([&] { return store->removeResultImage(project, 2); }).ok());

    // Closed before it is opened again, so the comparison uses what is in the file.
    store.reset();
    store = openStore(path);
    const auto stored = store->promptStabilityData(project._id);
    QVERIFY(stored);
    QCOMPARE(*stored, project);
    // The project lists two images, but all four are still stored: removing one from a project
    // only cuts the link to it.
    QCOMPARE(store->allResultImages().size(), 4);
}

void TestObjectStore::deletingTheOnlyImageDeletesTheProjectButNotTheImage()
{
    DBManager::shared().configureLocalDB();
    ObjectStore *store = DBManager::shared().localDB();
    QVERIFY(store);
    const PromptStabilityData other = makeProject(QStringLiteral("other"), {"https://i/x", "https://i/y"});
    PromptStabilityData only = makeProject(QStringLiteral("only"), {"https://i/only"});
    QVERIFY(addAll(*store, {other, only}));

    MyProjectViewModel projects;
    projects.loadProjects();
    QCOMPARE(projects.promptStabilityData.size(), 2);

    // What the detail sheet does when its last image goes: the list drops the project, then
    // the store deletes it, in one write.
    QVERIFY(store->write([&] {
        if (only.resultImages.size() == 1) {
            // The view model's list is changed inside the block, so it depends on the write having
            // begun. Then the project is deleted from the file.
            projects.removeProject(only);
            return store->deleteObject(only);
        }
        return store->removeResultImage(only, 0);
    }));

    QCOMPARE(projects.promptStabilityData, QList<PromptStabilityData> {other});
    QCOMPARE(store->allPromptStabilityData(), QList<PromptStabilityData> {other});
    QVERIFY(!store->promptStabilityData(only._id));
    const auto images = store->allResultImages();
    // Two images of the other project and the one whose project is gone. The order of adding is
    // kept, so that one comes last.
    QCOMPARE(images.size(), 3);
    QCOMPARE(images.last(), only.resultImages.first());
    // Deleting it again finds nothing to delete.
    QVERIFY(!store->write([&] { return store->deleteObject(only); }).ok());
}

void TestObjectStore::loadProjectsKeepsDraftsInStoreOrder()
{
    DBManager::shared().configureLocalDB();
    ObjectStore *store = DBManager::shared().localDB();
    QVERIFY(store);
    const auto first = makeProject(QStringLiteral("first"), {"https://i/1"});
    // The last argument marks it as not a draft, which should keep it out of the view model's list
    // though it is in the store.
    const auto notADraft = makeProject(QStringLiteral("idea"), {"https://i/2"}, false);
    const auto last = makeProject(QStringLiteral("last"), {"https://i/3", "https://i/4"});
    QVERIFY(addAll(*store, {first, notADraft, last}));

    MyProjectViewModel projects;
    // A load has to replace what is in the list, not append to it.
    projects.promptStabilityData = {makeProject(QStringLiteral("stale"), {})};
    int reloads = 0;
    projects.reloadModelView = [&] {
        ++reloads;
        // The callback must find the list already complete, since a view would read it at that
        // moment.
        QCOMPARE(projects.promptStabilityData.size(), 2);
    };
    projects.loadProjects();
    QCOMPARE(reloads, 1);
    QCOMPARE(projects.promptStabilityData, (QList<PromptStabilityData> {first, last}));
}

void TestObjectStore::loadingInPagesEndsWithTheWholeList_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pageSize");
    QTest::newRow("empty store") << 0 << 3;
    QTest::newRow("one page, not full") << 2 << 3;
    // With 9 stored and pages of 3, the third page is full and ends the list exactly. The load
    // must still find out that nothing follows.
    QTest::newRow("pages that come out even") << 9 << 3;
    QTest::newRow("a last page not full") << 10 << 3;
    QTest::newRow("pages of one") << 4 << 1;
}

void TestObjectStore::loadingInPagesEndsWithTheWholeList()
{
    QFETCH(int, count);
    QFETCH(int, pageSize);
    DBManager::shared().configureLocalDB();
    ObjectStore *store = DBManager::shared().localDB();
    QVERIFY(store);
    QList<PromptStabilityData> stored;
    for (int index = 0; index < count; ++index) {
        // Every third one is an idea, not a project: a page may hold no project at all.
        stored.append(makeProject(QStringLiteral("project %1").arg(index),
            {QStringLiteral("https://i/%1a").arg(index), QStringLiteral("https://i/%1b").arg(index)},
            index % 3 != 1));
    }
    QVERIFY(addAll(*store, stored));

    MyProjectViewModel whole;
    // A load in one go gives the expected list, so paging is checked against it and not against a
    // second copy of the filter rule.
    whole.loadProjects();
    MyProjectViewModel paged;
    int reloads = 0;
    paged.reloadModelView = [&] { ++reloads; };
    paged.loadFirstProjects(pageSize);
    QCOMPARE(reloads, 1);
    // The page size counts stored entries, ideas included, so a page can bring fewer projects than
    // asked for.
    QVERIFY(paged.promptStabilityData.size() <= pageSize);
    // At most count + 1 rounds, more than pages of one need. A load that never ended would fail
    // the check below instead of hanging the test.
    for (int page = 0; page <= count && paged.hasMoreToLoad(); ++page)
        paged.loadMoreProjects(pageSize);
    QVERIFY(!paged.hasMoreToLoad());
    QVERIFY(!paged.loadMoreProjects(pageSize));
    // Only the first page calls the reload callback. Later pages report through their return
    // value.
    QCOMPARE(reloads, 1);
    QVERIFY(paged.loadError.isEmpty());
    QCOMPARE(paged.promptStabilityData, whole.promptStabilityData);
}

void TestObjectStore::loadingInPagesSeesChangesMadeBetweenPages()
{
    DBManager::shared().configureLocalDB();
    ObjectStore *store = DBManager::shared().localDB();
    QVERIFY(store);
    const auto first = makeProject(QStringLiteral("first"), {"https://i/1"});
    const auto second = makeProject(QStringLiteral("second"), {"https://i/2"});
    const auto third = makeProject(QStringLiteral("third"), {"https://i/3"});
    QVERIFY(addAll(*store, {first, second, third}));

    MyProjectViewModel projects;
    projects.loadFirstProjects(1);
    QCOMPARE(projects.promptStabilityData, QList<PromptStabilityData> {first});
    // Another process (the command line) deletes one not read yet and adds one.
    const auto added = makeProject(QStringLiteral("added"), {"https://i/4"});
    // Changes the store between two pages, in both directions: an entry still to come vanishes and
    // a new one is added at the end.
    QVERIFY(store->write([&] { return store->deleteObject(second); }));
    QVERIFY(addAll(*store, {added}));
    while (projects.hasMoreToLoad())
        projects.loadMoreProjects(1);
    // The deleted project is missing, the added one is there, and "third" is neither skipped nor
    // repeated.
    QCOMPARE(projects.promptStabilityData, (QList<PromptStabilityData> {first, third, added}));

    // A store closed meanwhile ends the load with what was read.
    projects.loadFirstProjects(1);
    DBManager::shared().closeLocalDB();
    // The load ends instead of failing later: there is nothing more to fetch, and the first page
    // stays in the list.
    QVERIFY(!projects.loadMoreProjects(1));
    QVERIFY(!projects.hasMoreToLoad());
    QCOMPARE(projects.promptStabilityData, QList<PromptStabilityData> {first});
}

void TestObjectStore::loadProjectsWithoutAStoreChangesNothing()
{
    // Makes sure of the starting point: cleanup() closed the shared store after the test before,
    // and this test does not configure it.
    QVERIFY(!DBManager::shared().localDB());
    MyProjectViewModel projects;
    const auto shown = makeProject(QStringLiteral("shown"), {});
    projects.promptStabilityData = {shown};
    bool reloaded = false;
    projects.reloadModelView = [&] { reloaded = true; };
    projects.loadProjects();
    // Without a store there is nothing to show, so neither the list nor the view is touched.
    QVERIFY(!reloaded);
    QCOMPARE(projects.promptStabilityData, QList<PromptStabilityData> {shown});
}

void TestObjectStore::removeProjectGoesByIdentityNotByValue()
{
    MyProjectViewModel projects;
    const auto original = makeProject(QStringLiteral("same"), {"https://i/1"});
    // The twin has the same contents under other identities, so a search by value could not tell
    // the two apart reliably.
    PromptStabilityData twin = original;
    twin._id = QUuid::createUuid();
    twin.resultImages[0]._id = QUuid::createUuid();
    projects.promptStabilityData = {original, twin};

    // The reverse case: the same _id but a changed prompt. It still has to remove the twin, and
    // the original with the old prompt has to stay.
    PromptStabilityData edited = twin;
    edited.propmt = QStringLiteral("fields changed since it was listed");
    QVERIFY(projects.removeProject(edited));
    QCOMPARE(projects.promptStabilityData, QList<PromptStabilityData> {original});
    // The twin went with the call above, so a second removal finds nothing and returns false.
    QVERIFY(!projects.removeProject(twin));
}

int main(int argc, char *argv[])
{
    // Checked before any Qt Test code sees the arguments, because in child mode no tests should
    // run. The child works without an application object.
    if (argc == 3 && qstrcmp(argv[1], "--commit-then-die") == 0)
        return commitThenDie(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestObjectStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ObjectStore.moc"
