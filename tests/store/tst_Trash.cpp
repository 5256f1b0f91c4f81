/*
 * Tests stars and the Trash on an ObjectStore directly, then through DBManager and
 * MyProjectViewModel, and last by killing a process while it writes. The program has two roles:
 * started plainly it runs the tests, and started with --churn it runs churn() on a given file
 * until it is killed, which is how killedInTheMiddle() gets its victim. Changes to the store are
 * passed as blocks to write(), and the tests then read the store back to see the whole change or
 * none of it. init() gives each test its own directory and a clock standing at monday. Tests of a
 * later start close the store first and then open the same file again.
 */
#include "core/model/PromptSearchQuery.h"
#include "core/viewmodel/MyProjectViewModel.h"
#include "platform/DeploymentConfig.h"
#include "store/DBManager.h"
#include "store/ObjectStore.h"
#include "support/FixedClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>

// Stars and the Trash in the projects file: nothing a delete touches is gone before the Trash
// is emptied or has kept it for thirty days, and no kill of the process in the middle of a
// delete, a restore or an emptying leaves a project half there or there twice.
namespace {

// Serves both as the time handed to the store and as the time on the clock. Being in UTC, it keeps
// a day at exactly 24 hours when ages are worked out.
const QDateTime monday(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

// Prompt and position go into each address and the position into each seed, so a test can tell
// which picture moved: "beta" with 2 pictures gives beta/0.png with seed 100 and beta/1.png with
// seed 101.
PromptStabilityData makeProject(const QString &prompt, int pictures)
{
    PromptStabilityData project;
    project.propmt = prompt;
    project.isDraft = true;
    for (int index = 0; index < pictures; ++index) {
        ResultImage image;
        // The two arg() calls run one after the other, so a prompt that itself contained %1 would
        // have the index put into it.
        image.url = QStringLiteral("https://i/%1/%2.png").arg(prompt).arg(index);
        image.seed = 100 + index;
        project.resultImages.append(image);
    }
    return project;
}

// Gives null when the file cannot be opened, after printing the store's own error text, so callers
// check the result before using it.
std::unique_ptr<ObjectStore> openStore(const QString &path, ObjectStore::MigrationBlock migration = {})
{
    ObjectStore::Configuration configuration;
    configuration.filePath = path;
    configuration.migrationBlock = std::move(migration);
    // Allows ten seconds for a busy file before giving up.
    configuration.busyTimeoutMs = 10000;
    QString error;
    auto store = ObjectStore::open(configuration, &error);
    if (!store)
        qWarning().noquote() << error;
    return store;
}

// Puts the whole list into a single write. The first project that cannot be added ends the loop,
// and its error becomes the result of the block.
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

// Keeps the order of the list, so ids and projects can be matched by position.
QList<QUuid> idsOf(const QList<PromptStabilityData> &projects)
{
    QList<QUuid> ids;
    for (const auto &project : projects)
        ids.append(project._id);
    return ids;
}

QStringList promptsOf(const QList<PromptStabilityData> &projects)
{
    QStringList prompts;
    for (const auto &project : projects)
        prompts.append(project.propmt.value_or(QString()));
    return prompts;
}

QStringList urlsOf(const PromptStabilityData &project)
{
    QStringList urls;
    for (const ResultImage &image : project.resultImages)
        urls.append(image.url.value_or(QString()));
    return urls;
}

// Parent and child are the same program and share these numbers: the parent fills the file with
// 600 projects of 3 pictures, and its checks after the kill count on both sides using the same
// sizes.
constexpr int churnProjects = 600;
constexpr int churnPictures = 3;

// Child modes: change the file over and over until killed, saying once that work is under way.
//  trash:  every project to the Trash in one write, then all back in one write, and again.
//  empty:  a new batch of projects added, moved to the Trash and emptied, and again.
int churn(const QString &mode, const QString &path)
{
    // Return codes 2 (not opened) and 4 (a write failed) end the child normally, which the parent
    // tells from a kill by the exit status.
    auto store = openStore(path);
    if (!store)
        return 2;
    // Read once, before the loop. In trash mode each round restores what it moved, so the same ids
    // are valid in the next one.
    const QList<QUuid> ids = idsOf(store->allPromptStabilityData());
    bool told = false;
    for (int round = 0;; ++round) {
        StoreResult done = StoreResult::success();
        if (mode == QLatin1String("trash")) {
            // Moving and restoring are two separate writes, so a kill between them may leave every
            // project in the Trash, but not some here and some there.
            done = store->write([&] { return store->trashProjects(ids, monday); });
            if (done)
                done = store->write([&] { return store->restore(TrashBatch {ids, {}}); });
        } else {
            QList<PromptStabilityData> batch;
            // The parent's check names the same 200, so the two numbers have to change together.
            for (int i = 0; i < 200; ++i)
                batch.append(makeProject(QStringLiteral("round%1n%2").arg(round).arg(i), churnPictures));
            done = addAll(*store, batch);
            if (done)
                done = store->write([&] { return store->trashProjects(idsOf(batch), monday); });
            // No cutoff date is given, so the batch goes at once although it was only just moved
            // to the Trash.
            if (done)
                done = store->write([&] { return store->emptyTrash(std::nullopt); });
        }
        if (!done)
            return 4;
        // Told after the first complete round, so the parent's kill lands among later writes and
        // not while the file is still being opened.
        if (!told) {
            std::printf("working\n");
            // Output to a pipe is held in a buffer, and without the flush the parent would wait in
            // vain for the line.
            std::fflush(stdout);
            told = true;
        }
    }
}

} // namespace

class TestTrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fileOfVersionOneOpensUnchangedAndGainsStarsAndTrash();
    void trashedProjectsLeaveTheLibraryAndComeBackInTheirPlace();
    void bulkTrashIsAllOrNothing();
    void trashedPictureKeepsItsPlaceInItsProject();
    void emptyingRemovesProjectsAndPicturesForGood();
    void starsOutliveAReopenAndATripThroughTheTrash();
    void trashExpiresAtStart_data();
    void trashExpiresAtStart();
    void viewModelDeletesUndoesAndUpdatesTheCover();
    void killedInTheMiddle_data();
    void killedInTheMiddle();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared with DBManager, so a test can change the time after the clock has been handed over.
    std::shared_ptr<FixedClock> m_clock;
};

void TestTrash::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    DeploymentConfig config;
    config.dataDir = m_dir->path();
    // Set before a test calls configureLocalDB(), so that the database it opens belongs to the
    // temporary directory.
    DeploymentConfig::setCurrent(config);
    m_clock = std::make_shared<FixedClock>(monday);
    DBManager::shared().setClock(m_clock);
}

void TestTrash::cleanup()
{
    // Closed before the directory is deleted. This also runs after tests that never opened
    // DBManager's database, so closing has to be harmless then.
    DBManager::shared().closeLocalDB();
    DBManager::shared().setClock(nullptr);
    m_dir.reset();
}

void TestTrash::fileOfVersionOneOpensUnchangedAndGainsStarsAndTrash()
{
    const QString path = m_dir->filePath(QStringLiteral("Projects.sqlite"));
    // Works on a copy, because opening migrates the file and the fixture has to stay at version 1.
    QVERIFY(QFile::copy(QStringLiteral(BRISMA_TEST_DATA_DIR "/store/schema_v1.sqlite"), path));
    // QFile::copy() takes over the permissions, so a copy of a read-only fixture could not be
    // migrated without this.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    QList<quint64> migratedFrom;
    // Records the version found at each call, so the list shows both that migration ran once and
    // that it started from 1.
    auto store = openStore(path, [&](quint64 version) { migratedFrom.append(version); });
    QVERIFY(store);
    QCOMPARE(migratedFrom, QList<quint64> {1});
    QCOMPARE(store->storedSchemaVersion(), ObjectStore::latestSchemaVersion);
    // The file of version 1 had the word index only: the index of character runs is added.
    QCOMPARE(store->searchIndexPreparation(), ProjectSearchIndex::Preparation::built);

    const auto projects = store->allPromptStabilityData();
    QCOMPARE(promptsOf(projects), (QStringList {"a red fox in the snow", "a lighthouse at dawn"}));
    QCOMPARE(projects.at(0)._id, QUuid(QStringLiteral("00000000-0000-4000-8000-000000000001")));
    QCOMPARE(urlsOf(projects.at(1)),
        (QStringList {"https://images.example/a.png", "https://images.example/b.png",
            "https://images.example/c.png"}));
    QCOMPARE(projects.at(1).resultImages.at(2).seed, 203);
    QCOMPARE(projects.at(1).resultImages.at(1).date, std::nullopt);
    QCOMPARE(projects.at(1).steps, 40);
    for (const auto &project : projects) {
        QVERIFY(!project.isFavourite);
        for (const auto &image : project.resultImages)
            QVERIFY(!image.isFavourite);
    }
    // Three of the five belong to the lighthouse project, as listed above, which leaves two for
    // the fox.
    QCOMPARE(store->allResultImages().size(), 5);
    TrashContents trash;
    QVERIFY(store->readTrash(trash));
    QVERIFY(trash.isEmpty());
    QCOMPARE(store->searchProjects(PromptSearchQuery(QStringLiteral("fox")))->size(), 1);

    // What the new version adds works on the migrated file, and the next start migrates nothing.
    QVERIFY(store->write([&] { return store->setFavourite({projects.at(0)._id}, true); }));
    QVERIFY(store->write([&] { return store->trashProjects({projects.at(1)._id}, monday); }));
    // The store is closed so that the second opening has to find the star and the deletion in the
    // file.
    store.reset();
    migratedFrom.clear();
    store = openStore(path, [&](quint64 version) { migratedFrom.append(version); });
    QVERIFY(store);
    QVERIFY(migratedFrom.isEmpty());
    QVERIFY(store->allPromptStabilityData().first().isFavourite);
    QVERIFY(store->readTrash(trash));
    QCOMPARE(trash.projects.size(), 1);
    QCOMPARE(urlsOf(trash.projects.first().project).size(), 3);
}

void TestTrash::trashedProjectsLeaveTheLibraryAndComeBackInTheirPlace()
{
    auto store = openStore(m_dir->filePath(QStringLiteral("Projects.sqlite")));
    QVERIFY(store);
    QList<PromptStabilityData> projects;
    for (const char *prompt : {"one", "two", "three", "four"})
        projects.append(makeProject(QString::fromLatin1(prompt), 2));
    QVERIFY(addAll(*store, projects));

    // Project ids come first in the batch, picture ids second. Positions 1 and 3 are not
    // neighbours, so a restore that just appended them would give one, three, two, four and fail
    // below.
    const TrashBatch batch {{projects.at(1)._id, projects.at(3)._id}, {}};
    QVERIFY(store->write([&] { return store->trashProjects(batch.projectIds, monday); }));
    QCOMPARE(promptsOf(store->allPromptStabilityData()), (QStringList {"one", "three"}));
    QVERIFY(!store->promptStabilityData(projects.at(1)._id));
    ProjectsPage page;
    // The paged read has to hide trashed projects just as the full list and the lookup by id do.
    QVERIFY(store->readPromptStabilityDataPage({}, 10, page));
    QCOMPARE(promptsOf(page.projects), (QStringList {"one", "three"}));

    TrashContents trash;
    QVERIFY(store->readTrash(trash));
    QCOMPARE(trash.projects.size(), 2);
    for (const TrashedProject &trashed : trash.projects) {
        QCOMPARE(trashed.trashedAt, monday);
        QCOMPARE(trashed.project.resultImages.size(), 2);
    }
    // Deleting again what is already in the Trash is refused and changes nothing.
    QVERIFY(!store->write([&] { return store->trashProjects({projects.at(1)._id}, monday); }).ok());

    // Restoring may be repeated with the same batch, whereas trashing may not: the first skips ids
    // that are not in the Trash, the second refuses ids that are there already.
    QVERIFY(store->write([&] { return store->restore(batch); }));
    QCOMPARE(store->allPromptStabilityData(), projects);
    QVERIFY(store->readTrash(trash));
    QVERIFY(trash.isEmpty());
    // A second undo of the same batch finds nothing left to do.
    QVERIFY(store->write([&] { return store->restore(batch); }));
    QCOMPARE(store->allPromptStabilityData(), projects);
}

void TestTrash::bulkTrashIsAllOrNothing()
{
    auto store = openStore(m_dir->filePath(QStringLiteral("Projects.sqlite")));
    QVERIFY(store);
    const QList<PromptStabilityData> projects {makeProject(QStringLiteral("a"), 1), makeProject(QStringLiteral("b"), 1)};
    QVERIFY(addAll(*store, projects));
    // The unknown id stands between two real ones, so the first project's move has to be taken
    // back, not merely the last one left undone.
    const StoreResult trashed = store->write(
        [&] { return store->trashProjects({projects.at(0)._id, QUuid::createUuid(), projects.at(1)._id}, monday); });
    QVERIFY(!trashed.ok());
    QVERIFY(!trashed.errorMessage().isEmpty());
    QCOMPARE(store->allPromptStabilityData(), projects);
}

void TestTrash::trashedPictureKeepsItsPlaceInItsProject()
{
    auto store = openStore(m_dir->filePath(QStringLiteral("Projects.sqlite")));
    QVERIFY(store);
    PromptStabilityData project = makeProject(QStringLiteral("p"), 4);
    // Copied beforehand, because trashResultImage() also changes the project passed to it.
    const PromptStabilityData original = project;
    QVERIFY(addAll(*store, {project}));

    // Takes position 1 out of 0, 1, 2, 3. Both the object in hand and the file then hold 0, 2, 3.
    QVERIFY(store->write([&] { return store->trashResultImage(project, 1, monday); }));
    QCOMPARE(project.resultImages.size(), 3);
    QCOMPARE(*store->promptStabilityData(project._id), project);
    // Positions count only the pictures shown: the old unlink acts on what the user sees.
    PromptStabilityData shown = project;
    // Position 1 among the shown 0, 2, 3 is picture 2, so 0 and 3 remain. Counting the hidden
    // picture as well would have hit the wrong one.
    QVERIFY(store->write([&] { return store->removeResultImage(shown, 1); }));
    QCOMPARE(urlsOf(shown), (QStringList {"https://i/p/0.png", "https://i/p/3.png"}));
    QCOMPARE(*store->promptStabilityData(project._id), shown);

    TrashContents trash;
    QVERIFY(store->readTrash(trash));
    QVERIFY(trash.projects.isEmpty());
    // Just picture 1 is here: a picture taken out by removeResultImage() does not go through the
    // Trash.
    QCOMPARE(trash.pictures.size(), 1);
    QCOMPARE(trash.pictures.first().picture(), original.resultImages.at(1));
    QCOMPARE(trash.pictures.first().project._id, project._id);
    QCOMPARE(trash.pictures.first().project.propmt, project.propmt);

    // The picture comes back between 0 and 3, so its place is kept even though a neighbour was
    // removed in the meantime.
    QVERIFY(store->write([&] { return store->restore(TrashBatch {{}, {original.resultImages.at(1)._id}}); }));
    QCOMPARE(urlsOf(*store->promptStabilityData(project._id)),
        (QStringList {"https://i/p/0.png", "https://i/p/1.png", "https://i/p/3.png"}));
}

void TestTrash::emptyingRemovesProjectsAndPicturesForGood()
{
    auto store = openStore(m_dir->filePath(QStringLiteral("Projects.sqlite")));
    QVERIFY(store);
    const PromptStabilityData kept = makeProject(QStringLiteral("kept"), 2);
    const PromptStabilityData gone = makeProject(QStringLiteral("gone"), 3);
    // Not const, as trashing one of its pictures updates it; in that thinner form it is compared
    // with the file below.
    PromptStabilityData thinned = makeProject(QStringLiteral("thinned"), 2);
    QVERIFY(addAll(*store, {kept, gone, thinned}));
    QVERIFY(store->write([&] { return store->trashProjects({gone._id}, monday); }));
    QVERIFY(store->write([&] { return store->trashResultImage(thinned, 0, monday); }));

    int removed = 0;
    QVERIFY(store->write([&] { return store->emptyTrash(std::nullopt, &removed); }));
    // Counts entries of the Trash and not their contents: one project and one picture make 2,
    // although the project had three pictures of its own.
    QCOMPARE(removed, 2);
    TrashContents trash;
    QVERIFY(store->readTrash(trash));
    QVERIFY(trash.isEmpty());
    QCOMPARE(store->allPromptStabilityData(), (QList<PromptStabilityData> {kept, thinned}));
    // Only the pictures still in the library are left in the file.
    QCOMPARE(store->allResultImages().size(), 3);
    // Nothing comes back from an undo after the emptying.
    QVERIFY(store->write([&] { return store->restore(TrashBatch {{gone._id}, {}}); }));
    QCOMPARE(store->allPromptStabilityData().size(), 2);
}

void TestTrash::starsOutliveAReopenAndATripThroughTheTrash()
{
    const QString path = m_dir->filePath(QStringLiteral("Projects.sqlite"));
    auto store = openStore(path);
    QVERIFY(store);
    const PromptStabilityData a = makeProject(QStringLiteral("a"), 2);
    const PromptStabilityData b = makeProject(QStringLiteral("b"), 1);
    QVERIFY(addAll(*store, {a, b}));
    QVERIFY(store->write([&] { return store->setFavourite({a._id}, true); }));
    // Stars the picture and not its project, so the checks at the end can show that the two kinds
    // of star do not spill over into each other.
    QVERIFY(store->write([&] { return store->setPictureFavourite(b.resultImages.first()._id, true); }));
    QVERIFY(store->write([&] { return store->trashProjects({a._id}, monday); }));
    // A project in the Trash cannot be starred.
    QVERIFY(!store->write([&] { return store->setFavourite({a._id}, false); }).ok());
    QVERIFY(store->write([&] { return store->restore(TrashBatch {{a._id}, {}}); }));

    store.reset();
    store = openStore(path);
    const auto projects = store->allPromptStabilityData();
    QCOMPARE(projects.size(), 2);
    // The starred project is first again because the restore put it back in its old place.
    QVERIFY(projects.at(0).isFavourite);
    QVERIFY(!projects.at(0).resultImages.at(0).isFavourite);
    QVERIFY(!projects.at(1).isFavourite);
    QVERIFY(projects.at(1).resultImages.at(0).isFavourite);
}

void TestTrash::trashExpiresAtStart_data()
{
    QTest::addColumn<int>("hoursInTrash");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("stays");

    // The ages lie on both sides of thirty days, which is 720 hours: 696 stays, 744 goes, and 721
    // goes too, so the limit is kept to within the hour.
    QTest::newRow("project for 29 days stays") << 29 * 24 << false << true;
    QTest::newRow("project for 31 days goes") << 31 * 24 << false << false;
    QTest::newRow("picture for 29 days stays") << 29 * 24 << true << true;
    QTest::newRow("picture for 30 days and an hour goes") << 30 * 24 + 1 << true << false;
}

void TestTrash::trashExpiresAtStart()
{
    QFETCH(int, hoursInTrash);
    QFETCH(bool, picture);
    QFETCH(bool, stays);

    // The view model's delete calls take no time, unlike the store's, so the clock is set back
    // first: 29 days put the deletion 696 hours before monday.
    m_clock->setNow(monday.addSecs(-3600LL * hoursInTrash));
    DBManager::shared().configureLocalDB();
    ObjectStore *store = DBManager::shared().localDB();
    QVERIFY(store);
    const PromptStabilityData library = makeProject(QStringLiteral("library"), 1);
    PromptStabilityData deleted = makeProject(QStringLiteral("deleted"), 2);
    QVERIFY(addAll(*store, {library, deleted}));
    MyProjectViewModel model;
    model.loadProjects();
    QVERIFY(picture ? model.trashPicture(deleted._id, 1).has_value() : model.trashProjects({deleted._id}).has_value());

    // A later start, on the day the clock shows.
    DBManager::shared().closeLocalDB();
    m_clock->setNow(monday);
    // Expiry takes place during this opening, with no call to empty the Trash.
    DBManager::shared().configureLocalDB();
    // Fetched again, because the earlier pointer belongs to the database that was closed.
    store = DBManager::shared().localDB();
    QVERIFY(store);
    TrashContents trash;
    QVERIFY(store->readTrash(trash));
    QCOMPARE(trash.isEmpty(), !stays);
    // The library's one picture, and the deleted project's two unless the Trash let go of them.
    QCOMPARE(store->allResultImages().size(), stays ? 3 : (picture ? 2 : 1));
    // A project with one trashed picture stays in the library, while a trashed project is not
    // shown whether it has expired or is still in the Trash.
    const QStringList shown = picture ? QStringList {"library", "deleted"} : QStringList {"library"};
    QCOMPARE(promptsOf(store->allPromptStabilityData()), shown);
}

void TestTrash::viewModelDeletesUndoesAndUpdatesTheCover()
{
    DBManager::shared().configureLocalDB();
    ObjectStore *store = DBManager::shared().localDB();
    QVERIFY(store);
    QList<PromptStabilityData> projects;
    for (const char *prompt : {"alpha", "beta", "gamma", "delta"})
        projects.append(makeProject(QString::fromLatin1(prompt), 2));
    QVERIFY(addAll(*store, projects));

    MyProjectViewModel model;
    int reloads = 0;
    model.reloadModelView = [&] { ++reloads; };
    // The projects were added behind the model's back, straight into the store, so it has to load
    // them before it can act on them.
    model.loadProjects();

    // The returned batch is what a later restore() needs for the undo; on failure there is none.
    const auto batch = model.trashProjects({projects.at(0)._id, projects.at(2)._id});
    QVERIFY(batch);
    QCOMPARE(promptsOf(model.promptStabilityData), (QStringList {"beta", "delta"}));
    QCOMPARE(model.loaded().size(), 2);

    // Undo: both back, in their places.
    QVERIFY(model.restore(*batch));
    QCOMPARE(promptsOf(model.promptStabilityData), (QStringList {"alpha", "beta", "gamma", "delta"}));

    // Deleting a picture shows the project's new first picture at once, without a reload.
    reloads = 0;
    const auto pictureBatch = model.trashPicture(projects.at(1)._id, 0);
    QVERIFY(pictureBatch);
    // One deletion has to announce itself exactly once.
    QCOMPARE(reloads, 1);
    QCOMPARE(urlsOf(model.promptStabilityData.at(1)), QStringList {"https://i/beta/1.png"});
    // The last picture takes the project with it, to the Trash.
    const auto lastBatch = model.trashPicture(projects.at(1)._id, 0);
    QVERIFY(lastBatch);
    QCOMPARE(lastBatch->projectIds, QList<QUuid> {projects.at(1)._id});
    QCOMPARE(promptsOf(model.promptStabilityData), (QStringList {"alpha", "gamma", "delta"}));
    // Undone in reverse order: first the project, then the picture deleted before it, which
    // returns to its place at the front.
    QVERIFY(model.restore(*lastBatch));
    QVERIFY(model.restore(*pictureBatch));
    QCOMPARE(urlsOf(model.promptStabilityData.at(1)), (QStringList {"https://i/beta/0.png", "https://i/beta/1.png"}));

    // Stars show at once; under the Favourites filter an unstarred project leaves the list.
    QVERIFY(model.setFavourite({projects.at(3)._id}, true));
    LibraryQuery favourites;
    favourites.favouritesOnly = true;
    // Changing the query updates the shown list by itself, with no further loadProjects().
    model.setQuery(favourites);
    QCOMPARE(promptsOf(model.promptStabilityData), QStringList {"delta"});
    QVERIFY(model.setFavourite({projects.at(3)._id}, false));
    QVERIFY(model.promptStabilityData.isEmpty());

    // A failed delete says why and changes nothing.
    model.setQuery({});
    QVERIFY(!model.trashProjects({QUuid::createUuid()}));
    QVERIFY(!model.actionError.isEmpty());
    QCOMPARE(model.promptStabilityData.size(), 4);
}

void TestTrash::killedInTheMiddle_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("delayMs");
    // Four delays in two modes make eight rows, so that the kills fall at different points of the
    // child's writes.
    for (int delay : {0, 7, 23, 61}) {
        QTest::addRow("delete and restore, killed after %d ms", delay) << QStringLiteral("trash") << delay;
        QTest::addRow("delete and empty, killed after %d ms", delay) << QStringLiteral("empty") << delay;
    }
}

void TestTrash::killedInTheMiddle()
{
    QFETCH(QString, mode);
    QFETCH(int, delayMs);
    const QString path = m_dir->filePath(QStringLiteral("Projects.sqlite"));
    QList<PromptStabilityData> library;
    {
        // The inner block closes this store before the child starts to work on the file.
        auto store = openStore(path);
        QVERIFY(store);
        for (int i = 0; i < churnProjects; ++i)
            library.append(makeProject(QStringLiteral("library%1").arg(i), churnPictures));
        QVERIFY(addAll(*store, library));
    }

    QProcess child;
    // Starts this very executable. main() recognises the three arguments and runs churn() instead
    // of the tests.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--churn"), mode, path});
    QVERIFY(child.waitForReadyRead(30000));
    QCOMPARE(child.readLine(), QByteArray("working\n"));
    // bounded(5) adds 0 to 4 ms, so the row for 23 ms kills after about 23 to 27 and repeated runs
    // do not hit quite the same spot.
    QThread::msleep(delayMs + QRandomGenerator::global()->bounded(5));
    child.kill();
    QVERIFY(child.waitForFinished(30000));
    // Proves that the child was still at work: had it stopped with code 2 or 4, this would be a
    // normal exit and the test would show nothing.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // Opening has to cope with whatever the interrupted write left behind, without any repair by
    // the test.
    auto store = openStore(path);
    QVERIFY(store);
    const auto shown = store->allPromptStabilityData();
    TrashContents trash;
    QVERIFY(store->readTrash(trash));
    // Library and Trash taken together, so that a project present in both shows up as a repeated
    // id below.
    QList<PromptStabilityData> everything = shown;
    for (const TrashedProject &trashed : trash.projects)
        everything.append(trashed.project);
    QVERIFY(trash.pictures.isEmpty());

    // Nothing twice: every project once, in the library or in the Trash; and whole.
    QSet<QUuid> seen;
    for (const PromptStabilityData &project : everything) {
        QVERIFY(!seen.contains(project._id));
        seen.insert(project._id);
        QCOMPARE(project.resultImages.size(), churnPictures);
    }
    if (mode == QLatin1String("trash")) {
        // Nothing lost, and each write whole: all in the library or all in the Trash.
        QCOMPARE(everything.size(), churnProjects);
        // One of the two has to be empty; projects in both would mean that a write was carried out
        // in part.
        QVERIFY(shown.isEmpty() || trash.projects.isEmpty());
        const QList<QUuid> libraryIds = idsOf(library);
        // The count alone would not notice a foreign project in place of a lost one, so the ids
        // are compared as well.
        QCOMPARE(seen, QSet<QUuid>(libraryIds.cbegin(), libraryIds.cend()));
    } else {
        // The library is untouched; of the child's batches at most the last is left, whole.
        QCOMPARE(QList<PromptStabilityData>(shown.begin(), shown.begin() + churnProjects), library);
        // Either 600, with the last batch not yet added or already emptied, or 800, with it
        // present as a whole.
        QVERIFY(everything.size() == churnProjects || everything.size() == churnProjects + 200);
        // A batch that is there lies wholly in one place: with more than 600 shown the Trash is
        // empty, and with a filled Trash exactly 600 are shown.
        QVERIFY(shown.size() == churnProjects || trash.projects.isEmpty());
        // No picture is left behind without its project.
        QCOMPARE(store->allResultImages().size(), everything.size() * churnPictures);
    }
}

// Written out instead of using QTEST_GUILESS_MAIN, because the child role has to branch off before
// Qt Test sees the arguments.
int main(int argc, char *argv[])
{
    // The count is tested first, so argv[1] to argv[3] are read only when they exist.
    if (argc == 4 && qstrcmp(argv[1], "--churn") == 0) {
        QCoreApplication app(argc, argv);
        return churn(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    TestTrash test;
    // One of the steps that the ready-made main macro would otherwise supply; it tells Qt Test
    // where the sources are.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Trash.moc"
