/*
 * Drives the projects screen with simulated keys, input method text and mouse clicks, then
 * compares the prompts on the grid's tiles with the expected ones. Every test starts from the same
 * five stored projects. Text goes in through type(), which lets pending work and layout finish
 * before the grid is read back with tilePrompts(). Beyond plain matching, the tests clear the
 * field, add projects while a search is on, store enough projects to need several pages, and open
 * a project by clicking a found tile.
 */
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/NavigationController.h"
#include "screens/library/MyProjectsViewController.h"
#include "screens/library/TryTheseIdeasViewController.h"
#include "store/DBManager.h"
#include "support/ScreenFixture.h"
#include "support/StoredProject.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>

// The projects screen's search field as a user types into it: the grid narrows to the projects
// whose prompt has every typed word, says so when nothing matches, and comes back whole when the
// field is cleared.
class tst_ProjectsSearch : public QObject
{
    Q_OBJECT

private:
    // Built anew by init() before each test and each data row; the expected counts of five rely on
    // a store that starts empty.
    std::unique_ptr<ScreenFixture> m_fixture;

    PromptStabilityData storeProject(const QString &prompt)
    {
        PromptStabilityData project;
        project.propmt = prompt;
        // Short tiles, so that every project is in sight without scrolling.
        project.width = 768;
        project.height = 256;
        project.isDraft = true;
        addToProjectStore(project);
        return project;
    }

    QPointer<MyProjectsViewController> openProjects()
    {
        m_fixture->show(new ViewController, true);
        auto *projects = AppStoryboard(AppStoryboard::profile).instantiate<MyProjectsViewController>();
        m_fixture->navigation()->pushViewController(projects, false);
        settle(projects);
        return projects;
    }

    // What the event loop and the main queue would do before the next frame: children shown and
    // laid out, the redraw the search asked for.
    void settle(MyProjectsViewController *projects)
    {
        // Layout comes last so that it works on whatever the events and the queued redraw have
        // changed. Reading tiles without this step could show the grid as it was before the last
        // key.
        QCoreApplication::processEvents();
        m_fixture->runMainQueue();
        projects->myProjectsCollectionView->layoutSubviewsNow();
    }

    // The prompts of the tiles the grid draws, in grid order.
    static QStringList tilePrompts(MyProjectsViewController *projects)
    {
        CollectionView *grid = projects->myProjectsCollectionView;
        QStringList prompts;
        // An item without a tile keeps its place in the list as a marker, such as "<no tile 3>",
        // so a failed comparison names the item instead of shifting the rest.
        for (int item = 0; item < grid->numberOfItemsInSection(0); ++item) {
            QWidget *cell = grid->cellForItem(IndexPath::forItem(item));
            prompts.append(cell ? cell->accessibleName() : QStringLiteral("<no tile %1>").arg(item));
        }
        return prompts;
    }

    // Null both when the grid has no background view and when that view is not a label.
    static QLabel *emptyState(MyProjectsViewController *projects)
    {
        return qobject_cast<QLabel *>(projects->myProjectsCollectionView->backgroundView());
    }

    // Keys for what a keyboard types; other scripts arrive through the input method.
    void type(MyProjectsViewController *projects, const QString &text)
    {
        // One character outside ASCII sends the whole text through the input method: "fox" is
        // typed as three key clicks, while "FÖX" arrives as a single commit. sendEvent() delivers
        // at once, so the field has changed before settle() runs.
        const bool keyboard
            = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (keyboard) {
            QTest::keyClicks(projects->searchField, text);
        } else {
            QInputMethodEvent composed;
            composed.setCommitString(text);
            QCoreApplication::sendEvent(projects->searchField, &composed);
        }
        settle(projects);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        QVERIFY(m_fixture->openProjectStore());
        // The grid shows projects in the order they are stored here, and the tests count on it:
        // the red fox is item 0, the lighthouse item 4.
        for (const QString &prompt : {QStringLiteral("a red fox in the snow"),
                 QStringLiteral("castle on a misty hill"), QStringLiteral("Foxglove meadow at dawn"),
                 QStringLiteral("東京の夜 neon rain"), QStringLiteral("a lighthouse over a stormy sea")})
            storeProject(prompt);
    }

    void cleanup() { m_fixture.reset(); }

    void typingNarrowsTheGridToPromptsWithTheWords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        // Has to list the prompts in the same order as init(), since the rows below pick them by
        // position.
        const QStringList all {QStringLiteral("a red fox in the snow"),
            QStringLiteral("castle on a misty hill"), QStringLiteral("Foxglove meadow at dawn"),
            QStringLiteral("東京の夜 neon rain"), QStringLiteral("a lighthouse over a stormy sea")};
        // A typed word matches the start of a prompt's word, so "fox" finds both "fox" and
        // "Foxglove".
        QTest::newRow("a word begun") << "fox" << QStringList {all.at(0), all.at(2)};
        QTest::newRow("case and accents folded") << "FÖX" << QStringList {all.at(0), all.at(2)};
        QTest::newRow("every word must be there") << "fox snow" << QStringList {all.at(0)};
        QTest::newRow("words in any order") << "hill castle" << QStringList {all.at(1)};
        // "lighthouse" contains "house" but does not begin with it, so the grid ends up empty.
        QTest::newRow("inside a word is no match") << "house" << QStringList {};
        QTest::newRow("quotes and stars are plain text") << "\"misty* %" << QStringList {all.at(1)};
        // The prompt has no space after these two characters, so they match as the beginning of
        // the longer run "東京の夜".
        QTest::newRow("another script") << "東京" << QStringList {all.at(3)};
        // With the punctuation set aside no word is left to look for, which counts as no search
        // rather than as a search without matches.
        QTest::newRow("only punctuation shows all") << "\"*%" << all;
    }

    void typingNarrowsTheGridToPromptsWithTheWords()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        const auto projects = openProjects();
        QCOMPARE(tilePrompts(projects).size(), 5);

        type(projects, typed);
        QCOMPARE(tilePrompts(projects), shown);
        QCOMPARE(projects->myProjectsCollectionView->numberOfItemsInSection(0), shown.size());
        // The background view carries the empty state, so it must be absent whenever at least one
        // tile is shown.
        if (!shown.isEmpty())
            QVERIFY(!projects->myProjectsCollectionView->backgroundView());
    }

    void eachKeystrokeNarrowsFurtherAndNoMatchSaysSo()
    {
        const auto projects = openProjects();
        // Four prompts have a word beginning with "a", "at" in the Foxglove one included. The neon
        // rain prompt has none and drops out.
        type(projects, QStringLiteral("a"));
        QCOMPARE(tilePrompts(projects),
            (QStringList {QStringLiteral("a red fox in the snow"), QStringLiteral("castle on a misty hill"),
                QStringLiteral("Foxglove meadow at dawn"),
                QStringLiteral("a lighthouse over a stormy sea")}));
        // type() adds to what the field already holds, so the search is now "a s". "snow",
        // "stormy" and "sea" satisfy the second word; the castle and Foxglove prompts have nothing
        // beginning with "s".
        type(projects, QStringLiteral(" s"));
        QCOMPARE(tilePrompts(projects),
            (QStringList {
                QStringLiteral("a red fox in the snow"), QStringLiteral("a lighthouse over a stormy sea")}));
        // The search becomes "a sto", which fits "stormy" but not "snow". The "x" typed next makes
        // it "a stox", which fits nothing.
        type(projects, QStringLiteral("to"));
        QCOMPARE(tilePrompts(projects), QStringList {QStringLiteral("a lighthouse over a stormy sea")});

        // Nothing matches: the grid says it is the search, not an empty library.
        type(projects, QStringLiteral("x"));
        QCOMPARE(projects->myProjectsCollectionView->numberOfItemsInSection(0), 0);
        QLabel *empty = emptyState(projects);
        QVERIFY(empty);
        QVERIFY(empty->isVisible());
        QVERIFY2(empty->text().contains(QStringLiteral("No matching projects")), qPrintable(empty->text()));
        QVERIFY(!empty->text().contains(QStringLiteral("No projects yet")));

        // One key back and the match is there again, without the empty state.
        QTest::keyClick(projects->searchField, Qt::Key_Backspace);
        settle(projects);
        QCOMPARE(tilePrompts(projects), QStringList {QStringLiteral("a lighthouse over a stormy sea")});
        QVERIFY(!projects->myProjectsCollectionView->backgroundView());
    }

    void clearingTheFieldShowsEveryProjectAgain_data()
    {
        QTest::addColumn<bool>("withClearButton");
        QTest::newRow("clear button") << true;
        QTest::newRow("keys") << false;
    }

    void clearingTheFieldShowsEveryProjectAgain()
    {
        QFETCH(bool, withClearButton);
        const auto projects = openProjects();
        const QStringList all = tilePrompts(projects);
        type(projects, QStringLiteral("nothing like this"));
        // Shows that the search had emptied the grid, so the full list at the end can only come
        // from clearing the field.
        QVERIFY(emptyState(projects));

        if (withClearButton) {
            QToolButton *clear = nullptr;
            // QLineEdit's clear button is a QToolButton child of the field. Hidden buttons are
            // passed over, and clear stays null if none is visible, which the check after the loop
            // reports.
            for (QToolButton *button : projects->searchField->findChildren<QToolButton *>()) {
                if (button->isVisible())
                    clear = button;
            }
            QVERIFY(clear);
            QTest::mouseClick(clear, Qt::LeftButton);
        } else {
            // Select all and one Backspace empty the field in a single change, without passing
            // through shorter searches.
            QTest::keyClick(projects->searchField, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(projects->searchField, Qt::Key_Backspace);
        }
        settle(projects);
        QVERIFY(projects->searchField->text().isEmpty());
        QCOMPARE(tilePrompts(projects), all);
        QVERIFY(!projects->myProjectsCollectionView->backgroundView());
    }

    void theSearchHoldsWhenTheStoreIsReadAgain()
    {
        const auto projects = openProjects();
        type(projects, QStringLiteral("fox"));
        storeProject(QStringLiteral("a fox cub asleep"));
        storeProject(QStringLiteral("a sleeping cat"));
        // The field is not touched after the two projects are stored, so the reload itself has to
        // apply "fox" again. The cub joins at the end, in store order, and the cat stays out.
        projects->reloadViewModel();
        settle(projects);
        QCOMPARE(tilePrompts(projects),
            (QStringList {QStringLiteral("a red fox in the snow"), QStringLiteral("Foxglove meadow at dawn"),
                QStringLiteral("a fox cub asleep")}));
    }

    // The screen reads its first screenful before its first frame and the rest a page at a time
    // after it: the grid still ends with every project in store order, and a search, typed
    // before or after the later pages came in, finds projects that were not in the first one.
    void projectsBeyondTheFirstPageAreShownAndFound_data()
    {
        QTest::addColumn<bool>("typedBeforeTheRest");
        QTest::newRow("typed after every page is in") << false;
        QTest::newRow("typed before the later pages") << true;
    }

    void projectsBeyondTheFirstPageAreShownAndFound()
    {
        QFETCH(bool, typedBeforeTheRest);
        // With the five projects from init() the store holds one first page, one later page and
        // five more, so a single later read is not enough to reach the end.
        const int more = MyProjectsViewController::firstPageSize + MyProjectsViewController::laterPageSize;
        ObjectStore *store = DBManager::shared().localDB();
        // All projects go in through one write. The first add that fails ends the loop and its
        // result is handed back to the store.
        QVERIFY(store->write([&] {
            for (int index = 0; index < more; ++index) {
                PromptStabilityData project;
                // Only the last index gets the whale prompt, which puts it at the very end of the
                // store, well past the first page.
                project.propmt = index + 1 == more ? QStringLiteral("a whale at the very end")
                                                   : QStringLiteral("filler number %1").arg(index);
                project.isDraft = true;
                if (StoreResult added = store->add(project); !added)
                    return added;
            }
            return StoreResult::success();
        }));

        // The steps of openProjects() are repeated here without its settle(), which could bring in
        // later pages before the size of the first one is checked.
        m_fixture->show(new ViewController, true);
        QPointer<MyProjectsViewController> projects
            = AppStoryboard(AppStoryboard::profile).instantiate<MyProjectsViewController>();
        m_fixture->navigation()->pushViewController(projects, false);
        QCOMPARE(projects->myProjectVM().promptStabilityData.size(), MyProjectsViewController::firstPageSize);
        if (typedBeforeTheRest)
            type(projects, QStringLiteral("whale"));
        // Each turn gives the queued page reads a chance to run. The limit of ten makes a load
        // that never finishes fail at the check below instead of hanging the test.
        for (int turn = 0; turn < 10 && projects->myProjectVM().hasMoreToLoad(); ++turn)
            settle(projects);
        QVERIFY(!projects->myProjectVM().hasMoreToLoad());

        if (!typedBeforeTheRest) {
            // Only the tiles in sight exist: the grid's count, and the list it draws from.
            QCOMPARE(projects->myProjectsCollectionView->numberOfItemsInSection(0), 5 + more);
            const QList<PromptStabilityData> &all = projects->myProjectVM().promptStabilityData;
            QCOMPARE(all.first().propmt, QStringLiteral("a red fox in the snow"));
            // Items 0 to 4 are the projects from init(), so the first filler is at 5 and the last
            // project at 5 + more - 1.
            QCOMPARE(all.at(5).propmt, QStringLiteral("filler number 0"));
            QCOMPARE(all.last().propmt, QStringLiteral("a whale at the very end"));
            // The last tile does not exist until it is in sight, so the grid jumps there without
            // animation and settles before the tile is asked for.
            projects->myProjectsCollectionView->scrollToItem(
                IndexPath::forItem(5 + more - 1), CollectionView::ScrollPosition::Bottom, false);
            settle(projects);
            QWidget *lastTile
                = projects->myProjectsCollectionView->cellForItem(IndexPath::forItem(5 + more - 1));
            QVERIFY(lastTile);
            QCOMPARE(lastTile->accessibleName(), QStringLiteral("a whale at the very end"));
            type(projects, QStringLiteral("whale"));
        }
        // Both rows end here: the whale is found whether the search was waiting when its page came
        // in or was typed afterwards.
        QCOMPARE(tilePrompts(projects), QStringList {QStringLiteral("a whale at the very end")});
    }

    void aTapOnAFoundTileOpensThatProject()
    {
        const auto projects = openProjects();
        type(projects, QStringLiteral("misty"));
        // Item 0 of the narrowed grid is item 1 of the whole list. Opening by position in the
        // whole list would bring up the red fox instead of the castle.
        QWidget *cell = projects->myProjectsCollectionView->cellForItem(IndexPath::forItem(0));
        QVERIFY(cell);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        // The cast gives null when nothing was presented or another kind of screen was, so it is
        // checked before the project is read.
        const auto detail = qobject_cast<TryTheseIdeasViewController *>(projects->presentedViewController());
        QVERIFY(detail);
        QVERIFY(detail->promptStabilityData);
        QCOMPARE(detail->promptStabilityData->propmt, QStringLiteral("castle on a misty hill"));
    }
};

QTEST_MAIN(tst_ProjectsSearch)
#include "tst_ProjectsSearch.moc"
