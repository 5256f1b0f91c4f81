/*
 * Drives the projects screen with mouse clicks over a store that each test fills itself, then
 * compares the view model and the grid with what was stored. Helpers write projects, push the
 * screen, find a tile and open its detail sheet. Work that the screen puts on the fixture's queue
 * is run by hand, so a test calls runDue() after a reload and before it reads the result. Pictures
 * that load and sheets that close finish on the event loop instead, and are waited for with
 * QTRY_VERIFY.
 */
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WaterfallLayout.h"
#include "screens/library/MyProjectsViewController.h"
#include "screens/library/ProjectGridCell.h"
#include "screens/library/ProjectsReadErrorView.h"
#include "screens/library/TryTheseIdeasViewController.h"
#include "store/DBManager.h"
#include "support/FolderHttpServer.h"
#include "support/ScreenFixture.h"
#include "support/StoredProject.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <sqlite3.h>

namespace {

// Stands in for the settings screen, which lives in its own storyboard entry.
class StandInSettings : public ViewController
{
    Q_OBJECT

public:
    using ViewController::ViewController;
};

} // namespace

// The data directory and picture server last for the whole run, while the fixture is replaced for
// each test. Picture files therefore carry over from one test to the next, but projects do not.
class tst_MyProjects : public QObject
{
    Q_OBJECT

private:
    // Has to stay declared before the picture server: members are built in declaration order, and
    // the server's initialiser reads this directory's path.
    QTemporaryDir m_data;
    // Pictures arrive from web addresses, as from the backend.
    FolderHttpServer m_pictureServer {m_data.path()};
    // Built in init() and dropped in cleanup(), so a test body can count on it being set.
    std::unique_ptr<ScreenFixture> m_fixture;
    // Taken from the fixture anew in init(). As a QPointer it reads null once the controller is
    // destroyed, rather than dangling.
    QPointer<NavigationController> m_navigation;

    // Writes the file the first time a name is asked for. A later call with the same name returns
    // the address of the existing file and ignores the colour.
    QString picture(const QString &name, const QColor &colour)
    {
        const QString path = m_data.filePath(name + QStringLiteral(".png"));
        if (!QFile::exists(path)) {
            QImage image(32, 32, QImage::Format_RGB32);
            image.fill(colour);
            image.save(path);
        }
        return m_pictureServer.addressOf(path);
    }

    // Saves a draft with the given number of pictures and returns it, so that a test can later
    // match the screen's project by _id or by picture address.
    PromptStabilityData storeProject(const QString &prompt, qint64 width, qint64 height, int images)
    {
        PromptStabilityData project;
        project.propmt = prompt;
        project.width = width;
        project.height = height;
        project.egine = QStringLiteral("Stable Diffusion v2.1");
        project.sampler = QStringLiteral("k_euler");
        project.isDraft = true;
        for (int index = 0; index < images; ++index) {
            ResultImage image;
            // The file name comes from the prompt's length, so "square" gives "6-0" and "6-1", and
            // prompts of equal length share their pictures. Hues go 0, 90, 180, 270: up to four
            // pictures stay below fromHsv's limit of 360.
            image.url = picture(
                QStringLiteral("%1-%2").arg(prompt.size()).arg(index), QColor::fromHsv(index * 90, 200, 200));
            image.seed = 100 + index;
            project.resultImages.append(image);
        }
        addToProjectStore(project);
        return project;
    }

    // Pushes without animation, runs the queued load, then forces a layout so that tile() finds
    // cells straight away. The QPointer lets a test see when the screen has been destroyed.
    QPointer<MyProjectsViewController> openProjects()
    {
        auto *projects = AppStoryboard(AppStoryboard::profile).instantiate<MyProjectsViewController>();
        m_navigation->pushViewController(projects, false);
        m_fixture->queue().runDue();
        projects->myProjectsCollectionView->layoutSubviewsNow();
        return projects;
    }

    // Null when the grid has no cell for that item, since qobject_cast passes a null pointer
    // through.
    static ProjectGridCell *tile(MyProjectsViewController *projects, int item)
    {
        return qobject_cast<ProjectGridCell *>(
            projects->myProjectsCollectionView->cellForItem(IndexPath::forItem(item)));
    }

    // Reads the view model, not the tiles, so the order is that of the loaded list. A project
    // without a prompt shows up as an empty string, which keeps the count right.
    static QStringList shownPrompts(MyProjectsViewController *projects)
    {
        QStringList prompts;
        for (const PromptStabilityData &project : projects->myProjectVM().promptStabilityData)
            prompts.append(project.propmt.value_or(QString()));
        return prompts;
    }

    // Null means either that there was no tile to click or that the click presented something
    // other than the detail sheet. Callers verify the result before they use it.
    QPointer<TryTheseIdeasViewController> openTile(MyProjectsViewController *projects, int item)
    {
        ProjectGridCell *cell = tile(projects, item);
        if (!cell)
            return nullptr;
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        return qobject_cast<TryTheseIdeasViewController *>(projects->presentedViewController());
    }

private slots:
    // When this fails Qt Test runs none of the tests, which would have no place for their
    // pictures.
    void initTestCase() { QVERIFY(m_data.isValid()); }

    // Each test starts from an empty project store of its own.
    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        QVERIFY(m_fixture->openProjectStore());
        // A plain controller goes to the bottom of the stack. The settings test relies on it being
        // the one left after the projects screen is closed.
        m_fixture->show(new ViewController, true);
        m_navigation = m_fixture->navigation();
    }

    // Qt Test calls this after a failed test too, so one test's fixture does not live on into the
    // next.
    void cleanup() { m_fixture.reset(); }

    void showsEveryStoredProjectAtItsAspectRatio()
    {
        storeProject(QStringLiteral("square"), 512, 512, 2);
        storeProject(QStringLiteral("portrait"), 512, 768, 1);
        storeProject(QStringLiteral("landscape"), 768, 512, 1);
        const auto projects = openProjects();
        QCOMPARE(shownPrompts(projects),
            (QStringList {
                QStringLiteral("square"), QStringLiteral("portrait"), QStringLiteral("landscape")}));
        CollectionView *grid = projects->myProjectsCollectionView;
        QCOMPARE(grid->numberOfItemsInSection(0), 3);
        QVERIFY(!grid->backgroundView());

        const double column = projects->layout->columnWidth();
        // Two columns, with 10 at each side and 10 between them: a grid 400 wide gives (400 - 20 -
        // 10) / 2 = 185. One pixel of tolerance allows for rounding.
        QVERIFY(qAbs(column - (grid->width() - 2 * 10 - 10) / 2.0) <= 1.0);
        // Height over width, in the order stored: 512/512, 768/512 and 512/768. Multiplied by the
        // column width, each gives the height its tile must have.
        const QList<double> ratios {1.0, 1.5, 512.0 / 768.0};
        QSet<int> columns;
        for (int item = 0; item < 3; ++item) {
            const QRect frame = grid->layoutAttributesForItem(IndexPath::forItem(item))->frame;
            QVERIFY2(
                qAbs(frame.height() - column * ratios.at(item)) <= 1.0, qPrintable(QString::number(item)));
            QVERIFY(qAbs(frame.width() - column) <= 1.0);
            columns.insert(frame.left());
        }
        // Three tiles with two distinct left edges prove that there are two columns and that one
        // of them holds two tiles. The smaller edge is the side margin.
        QCOMPARE(columns.size(), 2);
        QCOMPARE(*std::min_element(columns.begin(), columns.end()), 10);

        // Each tile loads its project's first picture.
        QCOMPARE(tile(projects, 0)->pictureUrl().toString(), *shownPromptsFirstUrl(projects, 0));
        // The address is there at once, but the picture itself comes from the server through the
        // event loop, so this check has to wait.
        QTRY_VERIFY(!tile(projects, 0)->isShowingPlaceholder());
    }

    void withoutProjectsTheGridSaysSo()
    {
        const auto projects = openProjects();
        QCOMPARE(projects->myProjectsCollectionView->numberOfItemsInSection(0), 0);
        auto *empty = qobject_cast<QLabel *>(projects->myProjectsCollectionView->backgroundView());
        QVERIFY(empty);
        QVERIFY(empty->text().contains(QStringLiteral("No projects yet")));
    }

    // The item count is 0 both for an empty library and for a failed read, so the background view
    // is what tells the two apart.
    void projectsThatCannotBeReadAreNotAnEmptyLibrary()
    {
        storeProject(QStringLiteral("kept"), 512, 512, 1);
        // Another process holds the file past the wait.
        sqlite3 *other = nullptr;
        QCOMPARE(
            sqlite3_open(QFile::encodeName(DBManager::defaultFilePath()).constData(), &other), SQLITE_OK);
        // In SQLite's rollback-journal mode this lock keeps other connections from reading as well
        // as writing. It is taken after the project is stored, which needs the file free, and
        // before the screen makes its first query.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

        const auto projects = openProjects();
        CollectionView *grid = projects->myProjectsCollectionView;
        QCOMPARE(grid->numberOfItemsInSection(0), 0);
        auto *failed = qobject_cast<ProjectsReadErrorView *>(grid->backgroundView());
        QVERIFY(failed);
        QVERIFY(failed->messageLabel->text().contains(QStringLiteral("could not be read")));
        QVERIFY(!failed->messageLabel->text().contains(QStringLiteral("No projects yet")));

        // The lock has to go before the click on Try again, or the new read would run into it as
        // the first one did.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QTest::mouseClick(failed->tryAgainButton, Qt::LeftButton);
        m_fixture->queue().runDue();
        QCOMPARE(shownPrompts(projects), QStringList {QStringLiteral("kept")});
        QCOMPARE(grid->numberOfItemsInSection(0), 1);
        QVERIFY(!grid->backgroundView());
    }

    void aTapOpensTheProjectInTheDetailSheet()
    {
        storeProject(QStringLiteral("first"), 512, 512, 1);
        // Differs from the first project in prompt, shape and picture count, and its _id shows
        // that the sheet got the tile that was clicked and not its neighbour.
        const PromptStabilityData second = storeProject(QStringLiteral("second"), 512, 768, 3);
        const auto projects = openProjects();
        const auto detail = openTile(projects, 1);
        QVERIFY(detail);
        QVERIFY(detail->promptStabilityData);
        QCOMPARE(detail->promptStabilityData->_id, second._id);
        QCOMPARE(detail->promtTextLabel->text(), QStringLiteral("second"));
        // The sheet reports back to the screen that opened it, so both of its delegates must be
        // this very object, not merely one of the same class.
        QVERIFY(detail->draftDelegate.get() == projects.data());
        QVERIFY(dynamic_cast<MyProjectsViewController *>(detail->delegate.get()) == projects.data());

        // Reusing the prompt from here leaves the projects screen as it was.
        QTest::mouseClick(detail->usePromptButton, Qt::LeftButton);
        QTRY_VERIFY(!detail);
        QCOMPARE(m_navigation->topViewController(), projects.data());
        QCOMPARE(shownPrompts(projects), (QStringList {QStringLiteral("first"), QStringLiteral("second")}));
    }

    void deletingTheOnlyPictureDropsThatProjectWithoutANewQuery()
    {
        storeProject(QStringLiteral("keep one"), 512, 512, 1);
        storeProject(QStringLiteral("delete me"), 512, 512, 1);
        storeProject(QStringLiteral("keep two"), 512, 512, 1);
        const auto projects = openProjects();
        // Added behind the screen's back: a new query would show it.
        storeProject(QStringLiteral("added later"), 512, 512, 1);

        const auto detail = openTile(projects, 1);
        QVERIFY(detail);
        // With its only picture gone the project has nothing left to show, so the sheet closes by
        // itself; no click on the close button follows.
        QTest::mouseClick(detail->deleteImageButton, Qt::LeftButton);
        QTRY_VERIFY(!detail);
        m_fixture->queue().runDue();
        // "added later" is in the store but not in this list, which proves that the project was
        // taken out of the loaded list and nothing was queried again.
        QCOMPARE(
            shownPrompts(projects), (QStringList {QStringLiteral("keep one"), QStringLiteral("keep two")}));
        QCOMPARE(projects->myProjectsCollectionView->numberOfItemsInSection(0), 2);
    }

    // The counterpart of the test above: pictures remain after the deletion, so the project stays
    // and closing the sheet has to refresh it.
    void closingTheDetailAfterDeletingAPictureReloads()
    {
        const PromptStabilityData project = storeProject(QStringLiteral("three pictures"), 512, 512, 3);
        const auto projects = openProjects();
        const QString firstUrl = project.resultImages.at(0).url.value();
        QCOMPARE(tile(projects, 0)->pictureUrl().toString(), firstUrl);

        const auto detail = openTile(projects, 0);
        QVERIFY(detail);
        QTest::mouseClick(detail->deleteImageButton, Qt::LeftButton);
        // Two of three pictures are left, so the sheet must still be open here.
        QVERIFY(detail);
        QTest::mouseClick(detail->closeButton, Qt::LeftButton);
        QTRY_VERIFY(!detail);
        m_fixture->queue().runDue();
        projects->myProjectsCollectionView->layoutSubviewsNow();
        QCOMPARE(projects->myProjectVM().promptStabilityData.size(), 1);
        QCOMPARE(projects->myProjectVM().promptStabilityData.first().resultImages.size(), 2);
        // The picture deleted was the one at index 0, so the cover moves on to what was index 1
        // when the project was stored.
        QCOMPARE(tile(projects, 0)->pictureUrl().toString(), project.resultImages.at(1).url.value());
    }

    // Both twins have the same prompt, size and even picture file, as their prompts are equally
    // long. Only _id tells them apart, so a match by fields could remove the wrong one.
    void draftDeletedMatchesTheStoredObjectNotItsFields()
    {
        const PromptStabilityData first = storeProject(QStringLiteral("twin"), 512, 512, 1);
        const PromptStabilityData second = storeProject(QStringLiteral("twin"), 512, 512, 1);
        const auto projects = openProjects();

        PromptStabilityData unknown = second;
        // Every other field still equals the second twin's. With an _id that no loaded project
        // has, the call must change nothing.
        unknown._id = QUuid::createUuid();
        projects->draftDeleted(unknown, true);
        QCOMPARE(projects->myProjectVM().promptStabilityData.size(), 2);

        projects->draftDeleted(second, true);
        QCOMPARE(projects->myProjectVM().promptStabilityData.size(), 1);
        QCOMPARE(projects->myProjectVM().promptStabilityData.first()._id, first._id);
        // The count drops without a run of the queue: the removal works on the list already
        // loaded.
        QCOMPARE(projects->myProjectsCollectionView->numberOfItemsInSection(0), 1);

        // Closing the detail sheet reloads from the store, where both still are.
        projects->draftDeleted(first, false);
        m_fixture->queue().runDue();
        QCOMPARE(projects->myProjectsCollectionView->numberOfItemsInSection(0), 2);
    }

    void reloadViewModelShowsTheStoreAsItIsNow()
    {
        storeProject(QStringLiteral("one"), 512, 512, 1);
        const auto projects = openProjects();
        storeProject(QStringLiteral("two"), 768, 512, 1);
        // The project stored a line earlier is unknown to the screen until this call, and its
        // result arrives once the queue has run.
        projects->reloadViewModel();
        m_fixture->queue().runDue();
        QCOMPARE(shownPrompts(projects), (QStringList {QStringLiteral("one"), QStringLiteral("two")}));
        QCOMPARE(projects->myProjectsCollectionView->numberOfItemsInSection(0), 2);
    }

    void aRecycledTileDoesNotKeepAnotherProjectsPicture()
    {
        const PromptStabilityData pictured = storeProject(QStringLiteral("pictured"), 512, 512, 1);
        const auto projects = openProjects();
        // Waits until the tile really holds a picture. Otherwise there would be nothing for a
        // reused tile to keep, and the test would prove nothing.
        QTRY_VERIFY(!tile(projects, 0)->isShowingPlaceholder());

        ObjectStore *store = DBManager::shared().localDB();
        QVERIFY(store->write([&] { return store->deleteObject(pictured); }));
        // Becomes item 0 in place of the deleted project, so the grid can hand it the tile that
        // showed the old picture.
        storeProject(QStringLiteral("no pictures"), 512, 512, 0);
        projects->reloadViewModel();
        m_fixture->queue().runDue();
        projects->myProjectsCollectionView->layoutSubviewsNow();
        QCOMPARE(shownPrompts(projects), QStringList {QStringLiteral("no pictures")});
        QVERIFY(tile(projects, 0)->isShowingPlaceholder());
        QVERIFY(tile(projects, 0)->pictureUrl().isEmpty());
    }

    void theBarButtonsLeadToSettingsAndBack()
    {
        // Registered before the click, because the screen finds settings by storyboard and name.
        // The cast gives the lambda the base pointer as its return type.
        AppStoryboard::registerScreen(AppStoryboard::main, QStringLiteral("SettingViewController"),
            [] { return static_cast<ViewController *>(new StandInSettings); });
        const auto projects = openProjects();
        QTest::mouseClick(projects->settingButton, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<StandInSettings *>(m_navigation->topViewController()));
        m_navigation->popViewController(false);
        QTRY_COMPARE(m_navigation->topViewController(), projects.data());

        // Unlike settings, which was popped by hand, this button must take the projects screen off
        // the stack and let it be destroyed.
        QTest::mouseClick(projects->crossButton, Qt::LeftButton);
        QTRY_VERIFY(!projects);
        QCOMPARE(m_navigation->viewControllers().size(), 1);
    }

private:
    // The item must exist and have at least one picture, since at() and first() do not accept
    // less. The caller dereferences the result, so the address must be set as well.
    static std::optional<QString> shownPromptsFirstUrl(MyProjectsViewController *projects, int item)
    {
        return projects->myProjectVM().promptStabilityData.at(item).resultImages.first().url;
    }
};

// Both Q_OBJECT classes are declared in this source file and not in a header, so the moc output
// has to be included after them.
QTEST_MAIN(tst_MyProjects)
#include "tst_MyProjects.moc"
