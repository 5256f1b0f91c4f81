/*
 * Acts on the projects screen by clicks, keys, menus and accessible actions, then checks the view
 * model, the tiles, the selection and the toasts. One store is opened for the whole run; init()
 * empties it and sets up a fresh queue, alert presenter and window. An action typically changes
 * the store or the filter and leaves the refresh on the manual queue, so tests call runDue()
 * before they read the grid. Alerts are answered from the test by button title, and time moves
 * only when the queue is advanced.
 */
#include "platform/DeploymentConfig.h"
#include "platform/MainQueue.h"
#include "platform/ManualMainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/PreferencesStore.h"
#include "platform/ui/AccessibleCollectionItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScriptedAlertPresenter.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/library/CompareViewController.h"
#include "screens/library/MyProjectsViewController.h"
#include "screens/library/PictureStepper.h"
#include "screens/library/ProjectGridCell.h"
#include "screens/library/ProjectsSelectionBar.h"
#include "screens/library/ProjectsToolbar.h"
#include "screens/library/TrashViewController.h"
#include "screens/library/TryTheseIdeasViewController.h"
#include "screens/library/UndoToast.h"
#include "store/CatalogueCache.h"
#include "store/DBManager.h"
#include "support/FolderHttpServer.h"
#include "support/StoredProject.h"

#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QAccessible>
#include <QTest>
#include <QToolButton>

// Curating the library on the projects screen, with the mouse and the keyboard: picking many
// projects, starring, deleting to the Trash and undoing, the Trash itself, and a picture deleted
// in the detail sheet changing the grid's cover at once.
class tst_ProjectsCuration : public QObject
{
    Q_OBJECT

private:
    // Holds the pictures and the preferences and serves as the configured data directory. It
    // stands before the picture server because that one's initialiser reads its path.
    QTemporaryDir m_data;
    FolderHttpServer m_pictureServer {m_data.path()};
    // Shared with MainQueue, where init() installs it. runDue() runs what is due now, and
    // advance() moves its clock for work that is timed.
    std::shared_ptr<ManualMainQueue> m_queue;
    // Takes the place of real alerts, so a test can answer a question by the title of a button and
    // no dialog blocks the run.
    std::shared_ptr<ScriptedAlertPresenter> m_alerts;
    std::unique_ptr<Window> m_window;
    QPointer<NavigationController> m_navigation;

    // The colour follows from the name. The remainder is taken before the cast to int, so a large
    // hash cannot turn negative and the hue stays within 0 to 359.
    QString picture(const QString &name)
    {
        const QString path = m_data.filePath(name + QStringLiteral(".png"));
        if (!QFile::exists(path)) {
            QImage image(32, 32, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(int(qHash(name) % 360), 200, 200));
            image.save(path);
        }
        return m_pictureServer.addressOf(path);
    }

    // Item n of the result is "project n", with pictures named "pn-0", "pn-1" and so on. The tests
    // use that number both as the tile's index and as the text to expect.
    QList<PromptStabilityData> storeProjects(int count, int pictures = 1)
    {
        QList<PromptStabilityData> stored;
        for (int index = 0; index < count; ++index) {
            PromptStabilityData project;
            project.propmt = QStringLiteral("project %1").arg(index);
            project.isDraft = true;
            for (int p = 0; p < pictures; ++p) {
                ResultImage image;
                image.url = picture(QStringLiteral("p%1-%2").arg(index).arg(p));
                project.resultImages.append(image);
            }
            addToProjectStore(project);
            stored.append(project);
        }
        return stored;
    }

    // Runs the queued load and lays the grid out, so the tiles can be used as soon as this
    // returns.
    QPointer<MyProjectsViewController> openProjects()
    {
        auto *projects = AppStoryboard(AppStoryboard::profile).instantiate<MyProjectsViewController>();
        m_navigation->pushViewController(projects, false);
        m_queue->runDue();
        projects->myProjectsCollectionView->layoutSubviewsNow();
        return projects;
    }

    // May scroll the grid as a side effect: an item that exists but has no cell is brought into
    // view first. An item past the end is not scrolled to and gives null.
    static ProjectGridCell *tile(MyProjectsViewController *projects, int item)
    {
        CollectionView *grid = projects->myProjectsCollectionView;
        grid->layoutSubviewsNow();
        if (!grid->cellForItem(IndexPath::forItem(item)) && item < grid->numberOfItemsInSection(0)) {
            grid->scrollToItem(IndexPath::forItem(item), CollectionView::ScrollPosition::CenteredVertically, false);
            grid->layoutSubviewsNow();
        }
        return qobject_cast<ProjectGridCell *>(
            projects->myProjectsCollectionView->cellForItem(IndexPath::forItem(item)));
    }

    // QVERIFY returns from this helper only. The failure is recorded when there is no tile, but
    // the calling test carries on with its next line.
    static void click(MyProjectsViewController *projects, int item, Qt::KeyboardModifiers keys = {})
    {
        ProjectGridCell *cell = tile(projects, item);
        QVERIFY(cell);
        QTest::mouseClick(cell, Qt::LeftButton, keys, cell->rect().center());
    }

    static QStringList shownPrompts(MyProjectsViewController *projects)
    {
        QStringList prompts;
        for (const PromptStabilityData &project : projects->myProjectVM().promptStabilityData)
            prompts.append(project.propmt.value_or(QString()));
        return prompts;
    }

    // Looks the picked ids up in loaded(), not in the list that shownPrompts() reads. An id that
    // is not found there adds nothing, so a missing pick shows as a shorter list.
    static QStringList selectedPrompts(MyProjectsViewController *projects)
    {
        QStringList prompts;
        for (const QUuid &id : projects->selectedIds()) {
            for (const PromptStabilityData &project : projects->myProjectVM().loaded()) {
                if (project._id == id)
                    prompts.append(project.propmt.value_or(QString()));
            }
        }
        return prompts;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        DeploymentConfig config;
        config.dataDir = m_data.path();
        // The data directory and the preferences are put in place before configureLocalDB(), so
        // the store is set up with them already current.
        DeploymentConfig::setCurrent(config);
        PreferencesStore::setStandard(std::make_shared<PreferencesStore>(m_data.filePath("Preferences.plist")));
        DBManager::shared().configureLocalDB();
        QVERIFY(DBManager::shared().localDB());
    }

    // Closes the store while the temporary directory still exists; the directory is removed later,
    // along with the test object.
    void cleanupTestCase()
    {
        DBManager::shared().closeLocalDB();
        PlatformServices::setAlerts(nullptr);
    }

    void init()
    {
        ObjectStore *store = DBManager::shared().localDB();
        // The store outlives each test, so the Trash is cleared as well as the projects. Tests
        // that count the Trash's contents would otherwise see what an earlier one left.
        QVERIFY(store->write([&] { return store->emptyTrash(std::nullopt); }));
        for (const PromptStabilityData &project : store->allPromptStabilityData())
            QVERIFY(store->write([&] { return store->deleteObject(project); }));
        m_alerts = std::make_shared<ScriptedAlertPresenter>();
        PlatformServices::setAlerts(m_alerts);
        m_queue = std::make_shared<ManualMainQueue>();
        // Installed before the window and the screens are built, so that whatever they post lands
        // on this test's queue.
        MainQueue::setShared(m_queue);
        // Without animations a test can read the presented or topmost controller right after the
        // click, as the Trash and compare tests do.
        ViewAnimation::setAnimationsEnabled(false);
        m_window = std::make_unique<Window>();
        m_navigation = new NavigationController(new ViewController);
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
    }

    void cleanup()
    {
        // The window goes first, so its screens are destroyed while their queue is still
        // installed.
        m_window.reset();
        MainQueue::setShared(nullptr);
    }

    void pickingWithTheMouseAndTheKeyboard()
    {
        storeProjects(6);
        const auto projects = openProjects();
        QVERIFY(projects->selectionBar->isHidden());

        click(projects, 1, Qt::ControlModifier);
        // Ctrl adds to the selection and leaves project 1 picked. This click also becomes the
        // point from which the next Shift click counts.
        click(projects, 4, Qt::ControlModifier);
        QCOMPARE(selectedPrompts(projects), (QStringList {"project 1", "project 4"}));
        QVERIFY(tile(projects, 1)->isPicked());
        QVERIFY(!tile(projects, 2)->isPicked());
        QVERIFY(projects->selectionBar->isVisible());
        QCOMPARE(projects->selectionBar->countLabel->text(), QStringLiteral("2 selected"));
        // Two picked projects can be compared; the three picked further down cannot.
        QVERIFY(projects->selectionBar->compareButton->isEnabled());
        // A plain click with a selection on screen opens no sheet: only Ctrl, Shift or Select pick.
        click(projects, 2, Qt::ShiftModifier);
        // The range runs from the last Ctrl click, item 4, back to item 2 and replaces the old
        // selection, which is why project 1 is no longer in it.
        QCOMPARE(selectedPrompts(projects), (QStringList {"project 2", "project 3", "project 4"}));
        QVERIFY(!projects->selectionBar->compareButton->isEnabled());

        // Ctrl+A on the grid picks everything shown; Escape lets go.
        tile(projects, 0)->setFocus();
        QTest::keyClick(tile(projects, 0), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(projects->selection().count(), 6);
        // Escape has to clear the selection and hide the bar with it, as the two checks below
        // show.
        QTest::keyClick(tile(projects, 0), Qt::Key_Escape);
        QVERIFY(projects->selection().isEmpty());
        QVERIFY(projects->selectionBar->isHidden());

        // The Select button: taps pick instead of opening.
        QTest::mouseClick(projects->toolbar->selectButton, Qt::LeftButton);
        click(projects, 0);
        click(projects, 5);
        click(projects, 0);
        // With Select on, a plain click toggles: 0 on, 5 on, 0 off again, which leaves project 5.
        QCOMPARE(selectedPrompts(projects), QStringList {"project 5"});
        QVERIFY(!projects->presentedViewController());
    }

    void selectionOutlivesScrollingAndSearch()
    {
        // Enough projects that showing the last one pushes the first out of the grid's cells; the
        // check after the scroll confirms it.
        storeProjects(40);
        const auto projects = openProjects();
        click(projects, 0, Qt::ControlModifier);
        click(projects, 3, Qt::ControlModifier);

        // Far down and back: the tiles are rebuilt, the pick stays.
        CollectionView *grid = projects->myProjectsCollectionView;
        grid->scrollToItem(IndexPath::forItem(39), CollectionView::ScrollPosition::Bottom, false);
        grid->layoutSubviewsNow();
        // Asks the grid directly, because tile() would scroll back up and create the very cell
        // that has to be missing.
        QVERIFY(!grid->cellForItem(IndexPath::forItem(0)));
        grid->scrollToItem(IndexPath::forItem(0), CollectionView::ScrollPosition::Top, false);
        QVERIFY(tile(projects, 0)->isPicked());
        QVERIFY(tile(projects, 3)->isPicked());

        // A search hides project 0; it stays picked and comes back picked.
        projects->searchField->setText(QStringLiteral("3"));
        m_queue->runDue();
        // Still 2, although project 0 does not match the search: the selection is kept by project
        // and not by what is shown.
        QCOMPARE(projects->selection().count(), 2);
        // "project 3" comes before the other matches, such as "project 13" and "project 30",
        // because the search keeps the order of the list.
        QCOMPARE(shownPrompts(projects).first(), QStringLiteral("project 3"));
        // Item 0 is now project 3, so the mark follows the project to its new position. Once the
        // search is cleared, item 0 is project 0 again.
        QVERIFY(tile(projects, 0)->isPicked());
        projects->searchField->clear();
        m_queue->runDue();
        QVERIFY(tile(projects, 0)->isPicked());
        QCOMPARE(projects->selectionBar->countLabel->text(), QStringLiteral("2 selected"));
    }

    void deleteManyThenUndoAndStar()
    {
        storeProjects(5);
        const auto projects = openProjects();
        click(projects, 1, Qt::ControlModifier);
        // Ctrl on 1 followed by Shift on 3 picks 1, 2 and 3. Starring them leaves them picked,
        // which the deletion further down relies on.
        click(projects, 3, Qt::ShiftModifier);
        QTest::mouseClick(projects->selectionBar->starButton, Qt::LeftButton);
        m_queue->runDue();
        QVERIFY(tile(projects, 2)->isStarred());
        QVERIFY(!tile(projects, 0)->isStarred());

        // The Favourites filter shows the three starred.
        QTest::mouseClick(projects->toolbar->favouritesButton, Qt::LeftButton);
        m_queue->runDue();
        QCOMPARE(shownPrompts(projects), (QStringList {"project 1", "project 2", "project 3"}));
        // A second click turns the filter off, so that the deletion is checked against the full
        // list.
        QTest::mouseClick(projects->toolbar->favouritesButton, Qt::LeftButton);
        m_queue->runDue();

        QTest::mouseClick(projects->selectionBar->deleteButton, Qt::LeftButton);
        m_queue->runDue();
        QCOMPARE(shownPrompts(projects), (QStringList {"project 0", "project 4"}));
        // The deleted projects must not stay picked, or a later action on the selection would
        // reach projects in the Trash.
        QVERIFY(projects->selection().isEmpty());
        auto *toast = projects->findChild<UndoToast *>();
        QVERIFY(toast);
        QCOMPARE(toast->messageLabel()->text(), QStringLiteral("Moved 3 projects to the Trash"));
        QTest::mouseClick(toast->undoButton(), Qt::LeftButton);
        m_queue->runDue();
        // Undo brings the three back to their old places between 0 and 4, not to the end of the
        // list.
        QCOMPARE(shownPrompts(projects), (QStringList {"project 0", "project 1", "project 2", "project 3", "project 4"}));
        // Stars came back with them.
        QVERIFY(projects->myProjectVM().promptStabilityData.at(2).isFavourite);

        // The Delete key does the same; the toast goes by itself after ten seconds, the projects
        // stay in the Trash.
        click(projects, 4, Qt::ControlModifier);
        QTest::keyClick(tile(projects, 4), Qt::Key_Delete);
        m_queue->runDue();
        QCOMPARE(shownPrompts(projects).size(), 4);
        // Moves the queue's clock just past the toast's time, so the test does not really wait.
        // The check that follows retries, since the widget may be deleted only on the event loop.
        m_queue->advance(UndoToast::visibleSeconds + 0.1);
        QTRY_VERIFY(!projects->findChild<UndoToast *>());
        TrashContents trash;
        QVERIFY(DBManager::shared().localDB()->readTrash(trash));
        // One, not four: the three deleted earlier left the Trash again when they were undone.
        QCOMPARE(trash.projects.size(), 1);
    }

    // A screen reader's user deletes one project as the Delete button does, with the same Undo.
    void aProjectIsDeletedThroughItsAccessibleAction()
    {
        storeProjects(3);
        const auto projects = openProjects();
        QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(projects->myProjectsCollectionView);
        QAccessibleInterface *item = nullptr;
        // Searches by role and name, since the grid's accessible children need not all be project
        // tiles. The loop ends at the first match.
        for (int index = 0; index < grid->childCount() && !item; ++index) {
            QAccessibleInterface *child = grid->child(index);
            if (child && child->role() == QAccessible::ListItem && child->text(QAccessible::Name) == "project 1")
                item = child;
        }
        QVERIFY(item);
        // The action must be listed before it is carried out, because a screen reader offers its
        // user what actionNames() returns.
        QVERIFY(item->actionInterface()->actionNames().contains(AccessibleCollectionItem::deleteAction()));
        item->actionInterface()->doAction(AccessibleCollectionItem::deleteAction());
        m_queue->runDue();
        QCOMPARE(shownPrompts(projects), (QStringList {"project 0", "project 2"}));
        auto *toast = projects->findChild<UndoToast *>();
        QVERIFY(toast);
        // One project takes the singular, unlike the "3 projects" of the test above.
        QCOMPARE(toast->messageLabel()->text(), QStringLiteral("Moved 1 project to the Trash"));
        // The notification role lets assistive technology treat the toast as a message to
        // announce, so the Undo does not go unnoticed.
        QCOMPARE(QAccessible::queryAccessibleInterface(toast)->role(), QAccessible::Notification);
    }

    void theTrashRestoresAndEmpties()
    {
        const auto stored = storeProjects(3);
        ObjectStore *store = DBManager::shared().localDB();
        // Two projects go to the Trash in one write and before the screen opens, so the first load
        // already has to leave them out.
        QVERIFY(store->write([&] { return store->trashProjects({stored.at(0)._id, stored.at(2)._id}, DBManager::shared().now()); }));
        const auto projects = openProjects();
        QCOMPARE(shownPrompts(projects), QStringList {"project 1"});

        QTest::mouseClick(projects->toolbar->trashButton, Qt::LeftButton);
        auto *trash = qobject_cast<TrashViewController *>(m_navigation->topViewController());
        QVERIFY(trash);
        QCOMPARE(trash->trashList->count(), 2);
        // With no row selected there is nothing to restore, so the button stays off until the next
        // line selects one.
        QVERIFY(!trash->restoreButton->isEnabled());
        trash->trashList->item(1)->setSelected(true);
        QTest::mouseClick(trash->restoreButton, Qt::LeftButton);
        QCOMPARE(trash->trashList->count(), 1);

        // Emptying asks once; Cancel keeps it.
        QTest::mouseClick(trash->emptyButton, Qt::LeftButton);
        // answer() must succeed, which shows that the question was really asked. Cancel then has
        // to leave the one remaining project where it is.
        QVERIFY(m_alerts->answer(QStringLiteral("Cancel")));
        QCOMPARE(trash->contents().projects.size(), 1);
        QTest::mouseClick(trash->emptyButton, Qt::LeftButton);
        QVERIFY(m_alerts->answer(QStringLiteral("Empty Trash")));
        QVERIFY(trash->contents().isEmpty());

        // Back on the projects screen, the restored project is there again, in its place.
        QTest::mouseClick(trash->backButton, Qt::LeftButton);
        m_queue->runDue();
        // Project 1 and the restored one. The third was removed for good when the Trash was
        // emptied.
        QCOMPARE(shownPrompts(projects).size(), 2);
    }

    void deletingAPictureInTheSheetChangesTheCoverAtOnce()
    {
        const auto stored = storeProjects(2, 3);
        const auto projects = openProjects();
        // Read from the test's own copy before the deletion, while index 1 still means the second
        // picture.
        const QString secondPicture = *stored.at(0).resultImages.at(1).url;
        click(projects, 0);
        auto sheet = qobject_cast<TryTheseIdeasViewController *>(projects->presentedViewController());
        QVERIFY(sheet);
        QTest::mouseClick(sheet->deleteImageButton, Qt::LeftButton);
        m_queue->runDue();
        // Without closing the sheet, the grid's tile already shows the new first picture.
        QCOMPARE(tile(projects, 0)->pictureUrl().toString(), secondPicture);
        // Looked for under the sheet and not under the projects screen: a deleted picture is
        // undone where it was deleted.
        auto *toast = sheet->findChild<UndoToast *>();
        QVERIFY(toast);
        QTest::mouseClick(toast->undoButton(), Qt::LeftButton);
        m_queue->runDue();
        // Undo must put the picture back in first place. Had it been added at the end, the cover
        // would still be the second picture.
        QCOMPARE(tile(projects, 0)->pictureUrl().toString(), *stored.at(0).resultImages.at(0).url);
        // The sheet works on its own copy of the project, so that copy has to regain the picture
        // as well as the grid.
        QCOMPARE(sheet->promptStabilityData->resultImages.size(), 3);

        // The star of the project from the sheet shows on the grid.
        QTest::mouseClick(sheet->starProjectButton, Qt::LeftButton);
        m_queue->runDue();
        QVERIFY(tile(projects, 0)->isStarred());
    }

    void compareTwoPickedProjects()
    {
        // The prompts are "project 0" and "project 1", with no other settings given, so a single
        // word is all that sets them apart.
        auto stored = storeProjects(2);
        const auto projects = openProjects();
        click(projects, 0, Qt::ControlModifier);
        click(projects, 1, Qt::ControlModifier);
        QTest::mouseClick(projects->selectionBar->compareButton, Qt::LeftButton);
        auto *compare = qobject_cast<CompareViewController *>(projects->presentedViewController());
        QVERIFY(compare);
        // Same settings, other prompt words: one row.
        QCOMPARE(compare->differencesTable->rowCount(), 1);
        // Column 0 names the setting, and columns 1 and 2 hold the left and right values. The
        // shared word "project" is left out, so only "0" and "1" remain.
        QCOMPARE(compare->differencesTable->item(0, 0)->text(), QStringLiteral("Prompt words"));
        QCOMPARE(compare->differencesTable->item(0, 1)->text(), QStringLiteral("0"));
        QCOMPARE(compare->differencesTable->item(0, 2)->text(), QStringLiteral("1"));
    }

    // Builds its projects by hand because storeProjects() sets no seeds. Every picture gets seed
    // 40 except one, so the seed is the only thing that can differ within a project.
    void compareTwoPicturesOfOneProject()
    {
        for (int index = 0; index < 2; ++index) {
            PromptStabilityData project;
            project.propmt = QStringLiteral("project %1").arg(index);
            project.isDraft = true;
            for (int p = 0; p < 3; ++p) {
                ResultImage image;
                image.url = picture(QStringLiteral("s%1-%2").arg(index).arg(p));
                image.seed = 40;
                project.resultImages.append(image);
            }
            // The second project's second picture was made with another seed.
            if (index == 1)
                project.resultImages[1].seed = 77;
            addToProjectStore(project);
        }
        const auto projects = openProjects();
        click(projects, 0, Qt::ControlModifier);
        // One picked project is enough here, as its own pictures can be compared with each other.
        // The second Ctrl click unpicks it, and with nothing picked the button goes off.
        QVERIFY(projects->selectionBar->compareButton->isEnabled());
        click(projects, 0, Qt::ControlModifier);
        QVERIFY(!projects->selectionBar->compareButton->isEnabled());

        click(projects, 1, Qt::ControlModifier);
        QTest::mouseClick(projects->selectionBar->compareButton, Qt::LeftButton);
        auto *compare = qobject_cast<CompareViewController *>(projects->presentedViewController());
        QVERIFY(compare);
        // For a single project the comparison opens on its first two pictures. The index counts
        // from 0 and the label from 1, so index 1 reads "2 of 3".
        QCOMPARE(compare->leftStepper->index(), 0);
        QCOMPARE(compare->rightStepper->index(), 1);
        QCOMPARE(compare->rightStepper->positionLabel->text(), QStringLiteral("2 of 3"));
        // Seeds 40 and 77 differ and everything else is equal, which makes one row.
        QCOMPARE(compare->differencesTable->rowCount(), 1);
        QCOMPARE(compare->differencesTable->item(0, 0)->text(), QStringLiteral("Seed"));

        // Stepping the right side on to the third picture: the same recipe as the first.
        QTest::mouseClick(compare->rightStepper->nextButton, Qt::LeftButton);
        // Index 2 is the last of three, so there is no next picture. Its seed is 40, like the left
        // side's, so the table gives way to the label that says they are the same.
        QCOMPARE(compare->rightStepper->index(), 2);
        QVERIFY(!compare->rightStepper->nextButton->isEnabled());
        QVERIFY(compare->differencesTable->isHidden());
        QVERIFY(!compare->sameLabel->isHidden());
    }

    void aDateRangeOfTheUsersOwn()
    {
        // Only the picture gets a date, so that is what the filter has to go by. Noon local time
        // puts it well inside its day.
        const auto madeOn = [this](const QString &prompt, const QDate &day) {
            PromptStabilityData project;
            project.propmt = prompt;
            project.isDraft = true;
            ResultImage image;
            image.url = picture(prompt);
            image.date = QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch();
            project.resultImages.append(image);
            addToProjectStore(project);
        };
        madeOn(QStringLiteral("march"), QDate(2026, 3, 10));
        madeOn(QStringLiteral("may"), QDate(2026, 5, 2));
        madeOn(QStringLiteral("july"), QDate(2026, 7, 20));
        const auto projects = openProjects();

        QMenu *dates = nullptr;
        for (QAction *entry : projects->toolbar->filterButton->menu()->actions()) {
            // Plain entries have no submenu, so menu() is checked first. If nothing matches, the
            // pointer stays null and the QVERIFY below reports it.
            if (entry->menu() && entry->text() == QStringLiteral("Date"))
                dates = entry->menu();
        }
        QVERIFY(dates);
        QAction *custom = dates->actions().last();
        QCOMPARE(custom->text(), QStringLiteral("Between two dates\u2026"));
        custom->trigger();
        QDialog *dialog = nullptr;
        // The assignment inside the check is deliberate: the search is repeated until the dialog
        // has appeared, and the pointer is then kept for the lines below.
        QTRY_VERIFY((dialog = projects->window()->findChild<QDialog *>(QStringLiteral("dateRangeDialog"))));
        const QList<QDateEdit *> fields = dialog->findChildren<QDateEdit *>();
        QCOMPARE(fields.size(), 2);
        // Given the wrong way round: still the days between, both ends included.
        fields.at(0)->setDate(QDate(2026, 7, 20));
        // The first field holds 20 July and the second 2 May. Both pictures were made at noon on
        // those days, so they count only if the two dates are put in order and the last day is
        // included in full.
        fields.at(1)->setDate(QDate(2026, 5, 2));
        dialog->accept();
        m_queue->runDue();
        QCOMPARE(shownPrompts(projects), QStringList({QStringLiteral("may"), QStringLiteral("july")}));
        // The dot on the button tells the user that a filter is at work; it has to go when
        // everything is shown again.
        QCOMPARE(projects->toolbar->filterButton->text(), QStringLiteral("Filter \u2022"));

        // The presets still replace it; any time shows everything.
        projects->toolbar->setDateRange(0);
        // The new range takes effect when the queue runs, after which March is back as well and
        // the count is three.
        m_queue->runDue();
        QCOMPARE(shownPrompts(projects).size(), 3);
        QCOMPARE(projects->toolbar->filterButton->text(), QStringLiteral("Filter"));
    }

    void theStyleFilterOffersTheCataloguesStyles()
    {
        StyleDataModel woodblock;
        woodblock.name = QStringLiteral("Woodblock");
        woodblock.prompt = QStringLiteral(" ukiyo-e woodblock print");
        StyleDataModel neon;
        neon.name = QStringLiteral("Neon");
        neon.prompt = QStringLiteral(" neon noir");
        // Saved before the screen opens, so that its filter menu finds them. Each style's prompt
        // begins with a space, as it is a piece that follows the user's own words.
        QVERIFY(CatalogueCache::saveStyles({StyleDataModel::noneStyle(), woodblock, neon}));
        for (const QString &prompt : {QStringLiteral("a fox, ukiyo-e woodblock print"),
                 QStringLiteral("a city, neon noir"), QStringLiteral("a fox")}) {
            // Nothing on the project names its style, so the filter can recognise it only by the
            // style's words in the prompt.
            PromptStabilityData project;
            project.propmt = prompt;
            project.isDraft = true;
            addToProjectStore(project);
        }
        const auto projects = openProjects();
        QMenu *filters = projects->toolbar->filterButton->menu();
        QMenu *styles = nullptr;
        for (QAction *entry : filters->actions()) {
            if (entry->menu() && entry->text() == QStringLiteral("Style"))
                styles = entry->menu();
        }
        QVERIFY(styles);
        QStringList offered;
        for (QAction *entry : styles->actions())
            offered.append(entry->text());
        // The style that stands for no style is no filter; "Any style" is.
        QCOMPARE(offered, QStringList({QStringLiteral("Any style"), QStringLiteral("Woodblock"), QStringLiteral("Neon")}));

        // Entry 1 is Woodblock, after "Any style" at 0. The plain "a fox" must drop out, because
        // it shares the subject but not the style's words.
        styles->actions().at(1)->trigger();
        m_queue->runDue();
        QCOMPARE(shownPrompts(projects), QStringList {QStringLiteral("a fox, ukiyo-e woodblock print")});
        QCOMPARE(projects->toolbar->filterButton->text(), QStringLiteral("Filter \u2022"));

        // The menu was rebuilt with the choice marked; choosing any style shows everything again.
        styles = nullptr;
        // The submenu is looked up again, since the pointer from before the rebuild may belong to
        // a menu that no longer exists.
        for (QAction *entry : projects->toolbar->filterButton->menu()->actions()) {
            if (entry->menu() && entry->text() == QStringLiteral("Style"))
                styles = entry->menu();
        }
        QVERIFY(styles);
        QVERIFY(styles->actions().at(1)->isChecked());
        // Going back to entry 0 lifts the filter, so the project without any style's words is
        // shown again too.
        styles->actions().at(0)->trigger();
        m_queue->runDue();
        QCOMPARE(shownPrompts(projects).size(), 3);
    }
};

QTEST_MAIN(tst_ProjectsCuration)
#include "tst_ProjectsCuration.moc"
