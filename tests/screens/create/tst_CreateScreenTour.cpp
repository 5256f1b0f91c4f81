// What a new user's tour found on the create screen: with the keyboard alone, every Tab stop is a
// control the user can see and use, the ideas are reached and opened, and a control Tab reaches
// is never left under the floating Create bar; expert mode shows each tool once.

#include "core/api/APIManager.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "platform/DeploymentConfig.h"
#include "screens/create/CreateStyleView.h"
#include "screens/create/CreateStyleViewController.h"
#include "screens/create/CreateWithImagesView.h"
#include "screens/create/ExpertModeView.h"
#include "screens/create/IdeasGridView.h"
#include "screens/create/NumberOfImagesPopUpViewController.h"
#include "screens/create/PromptTextView.h"
#include "screens/library/TryTheseIdeasViewController.h"
#include "shell/widgets/CustomLoader.h"
#include "shell/widgets/CustomSwitch.h"
#include "shell/widgets/SuggestedStyleCollectionCell.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"
#include "support/FixedReachability.h"
#include "support/ScreenFixture.h"
#include "support/ScriptedHttpServer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

namespace {

// Server reply with two styles in the JSON form the app reads: an icon address, a name and a
// prompt text.
const QByteArray stylesReply = "[{\"iconUrl\": \"http://127.0.0.1:9/oil.png\", \"name\": \"Oil\", \"prompt\": \"oil painting\"},"
                               " {\"iconUrl\": \"http://127.0.0.1:9/anime.png\", \"name\": \"Anime\", \"prompt\": \"anime art\"}]";

// Builds a JSON array of count ideas, with the numeric fields written as strings. %1 stands twice
// in the template and both places take the index; %2 takes the height. Even indexes are 512 high
// and odd ones 768, so ideasReply(2) gives a 512x512 and a 512x768 idea, and tiles of unequal
// height in the grid. A count of 0 gives "[]".
QByteArray ideasReply(int count)
{
    QStringList ideas;
    for (int index = 0; index < count; ++index)
        ideas << QStringLiteral(R"({"prompt":"idea %1","imgSrc":"http://127.0.0.1:9/%1.png","width":"512",)"
                                R"("height":"%2","seed":"7","steps":"30","cfgScale":"7"})")
                     .arg(index)
                     .arg(index % 2 ? 768 : 512);
    return (QLatin1Char('[') + ideas.join(QLatin1Char(',')) + QLatin1Char(']')).toUtf8();
}

} // namespace

class tst_CreateScreenTour : public QObject
{
    Q_OBJECT

private:
    // Both are made anew for each test. The app's configuration holds the server's address, so
    // screens owned by the fixture are taken down before the server.
    std::unique_ptr<ScreenFixture> m_fixture;
    std::unique_ptr<ScriptedHttpServer> m_server;

    void runMainQueue() { m_fixture->queue().runDue(); }

    // Queues both data replies before the screen exists, so its first requests find them, then
    // waits until the view model holds the expected number of ideas. The wait's result is not
    // passed on: a test that depends on the number compares it itself.
    CreateStyleViewController *showCreateScreen(int ideas)
    {
        m_server->enqueue(QStringLiteral("/api/data/ideas"), ScriptedReply::json(ideasReply(ideas)));
        m_server->enqueue(QStringLiteral("/api/data/styles"), ScriptedReply::json(stylesReply));
        auto *screen = m_fixture->show(new CreateStyleViewController, true);
        QTest::qWaitFor([&] { return screen->aiArtGeneratorVM->promtIdeasData().size() == ideas; });
        runMainQueue();
        // Moves the manual clock on by 0.2 s, so that work scheduled within that time is done
        // before a test looks at the screen.
        m_fixture->queue().advance(0.2);
        return screen;
    }

    // Flips the switch in either direction and returns once it has reported the change. A failed
    // QTRY_COMPARE leaves this helper but not the calling test function, which goes on to its next
    // line.
    void toggleExpertMode(CreateStyleViewController *screen)
    {
        // The spy has to exist before the click, or a signal sent during the click would be
        // missed.
        QSignalSpy switched(screen->exportModeCustomSwitch, &CustomSwitch::valueChanged);
        QTest::mouseClick(screen->exportModeCustomSwitch, Qt::LeftButton);
        QTRY_COMPARE(switched.count(), 1);
        runMainQueue();
    }

    // Presses Tab until the focus comes back to where it started (or a bound is reached) and
    // gives every widget it rested on, in order.
    QList<QWidget *> tabRound(QWidget *start, int bound = 80)
    {
        start->setFocus(Qt::TabFocusReason);
        QList<QWidget *> stops;
        for (int press = 0; press < bound; ++press) {
            // The key goes to whichever widget has the focus now, so each press continues from
            // where the last one ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            // Ends the round when the focus is lost or is back at the start; the start widget
            // itself is therefore not in the list. The bound keeps a focus loop that misses the
            // start from running on without end.
            if (!now || now == start)
                break;
            stops.append(now);
        }
        return stops;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        m_server = std::make_unique<ScriptedHttpServer>();
        // The server must exist by now, since the lambda reads its base address; the screens are
        // created later, in the tests.
        m_fixture->configure(
            [this](DeploymentConfig &config) { config.backendBaseUrl = m_server->baseUrl(); });
        // With the tour marked as completed, the welcome screen does not come up over the create
        // screen.
        Helper::setValue(true, PreferenceKeys::appTourCompleted);
        // Reports the network as present whatever the machine's real state, so requests to the
        // local server go out.
        APIManager::shared().setReachability(std::make_shared<FixedReachability>(true));
        QVERIFY(m_fixture->openProjectStore());
    }

    void cleanup()
    {
        // The loader is a shared object that outlives the fixture, so it is hidden while the
        // window still exists.
        CustomLoader::shared().hideLoader();
        m_fixture.reset();
        m_server.reset();
    }

    // Tab rests only on controls: never on the page's scroll frame or the character count, and
    // it reaches the ideas; Enter on an idea opens it.
    void tabReachesTheIdeasAndNothingThatIsNotAControl()
    {
        CreateStyleViewController *screen = showCreateScreen(4);
        QCOMPARE(screen->aiArtGeneratorVM->promtIdeasData().size(), 4);
        auto *view = screen->findChild<CreateStyleView *>();
        QVERIFY(view);
        // The round starts at the prompt field, so the list shows what a user meets when tabbing
        // on from there.
        const QList<QWidget *> stops = tabRound(view->prompTextView);
        QVERIFY(!stops.contains(view->contentScrollView));
        QVERIFY(!stops.contains(view->textCountButton));
        QWidget *idea = nullptr;
        for (QWidget *stop : stops) {
            if (qobject_cast<SuggestedStyleCollectionCell *>(stop))
                idea = stop;
        }
        QVERIFY2(idea, "the ideas are reached with Tab");
        QCOMPARE(stops.count(idea), 1); // one Tab stop for the whole grid

        // Inside the grid the arrow keys move the focus. The walk goes from tile 0 to the right to
        // tile 1, then down to a tile whose index depends on the layout and is looked up below.
        auto *grid = view->preDefinedIdeasCollectionView;
        grid->cellForItem(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), grid->cellForItem(1));
        // Down: the next tile of the same column.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // Stays -1 if no tile has the focus, which the check after the loop then catches together
        // with tiles 0 and 1.
        int below = -1;
        for (int index = 0; index < grid->numberOfItems(); ++index) {
            if (grid->cellForItem(index) == QApplication::focusWidget())
                below = index;
        }
        QVERIFY(below > 1);
        // Same left edge means same column, and a top beyond the other tile's bottom means wholly
        // below it, not merely further along the list.
        QCOMPARE(grid->frameForItem(below).left(), grid->frameForItem(1).left());
        QVERIFY(grid->frameForItem(below).top() > grid->frameForItem(1).bottom());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        runMainQueue();
        auto *sheet = qobject_cast<TryTheseIdeasViewController *>(screen->presentedViewController());
        QVERIFY(sheet);
        // Ties the tile to the data: the grid index of the opened tile must be the index of its
        // idea in the view model.
        QCOMPARE(sheet->promptStabilityData->propmt, screen->aiArtGeneratorVM->promtIdeasData().at(below).propmt);
    }

    // In expert mode the seed field lies low on the page: reached with Tab, it is scrolled into
    // full view above the floating Create bar.
    void aFocusedControlIsNeverUnderTheCreateBar()
    {
        CreateStyleViewController *screen = showCreateScreen(6);
        auto *view = screen->findChild<CreateStyleView *>();
        // Typing a prompt is what makes the Create bar appear here, and without the bar there
        // would be nothing to test against.
        QTest::keyClicks(view->prompTextView, QStringLiteral("a lighthouse"));
        runMainQueue();
        QVERIFY(screen->isBottomBarShown());
        toggleExpertMode(screen);
        m_fixture->queue().advance(1.0);
        ExpertModeView *panel = screen->existingExpertModeView();
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        // The seed field is disabled until its own switch is on, and a disabled widget cannot take
        // the focus, hence the wait on the next line.
        QTest::mouseClick(panel->seedCustomSwitch, Qt::LeftButton);
        QTRY_VERIFY(panel->seedNumberTextField->isEnabled());

        // Puts the page back at the top, so that any scrolling found afterwards comes from the
        // focus change alone. The Tab reason makes setFocus() look like a real Tab press.
        view->contentScrollView->verticalScrollBar()->setValue(0);
        panel->seedNumberTextField->setFocus(Qt::TabFocusReason);
        // Starts at the screen's height, which stands for no bar at all; visible bars then lower
        // it to the highest top edge among them.
        int barTop = screen->height();
        for (const CreateWithImagesView *bar : screen->findChildren<CreateWithImagesView *>()) {
            if (bar->isVisible())
                barTop = std::min(barTop, bar->geometry().top());
        }
        QVERIFY2(barTop < screen->height(), "a Create bar floats over the page");
        const QRect field(
            panel->seedNumberTextField->mapTo(screen, QPoint(0, 0)), panel->seedNumberTextField->size());
        // QRect::bottom() is the last row inside the rectangle, so a strict less-than is exact: a
        // field at y 100 with height 40 ends at 139 and passes with a bar that starts at 140.
        QVERIFY2(field.bottom() < barTop,
            qPrintable(
                QStringLiteral("field ends at %1, the bar starts at %2").arg(field.bottom()).arg(barTop)));
        // The bar check alone would also pass for a field scrolled off the top of the page, so the
        // field must lie within the viewport on all four sides too.
        const QRect page(view->contentScrollView->viewport()->mapTo(screen, QPoint(0, 0)),
            view->contentScrollView->viewport()->size());
        QVERIFY(page.contains(field));
    }

    // With expert mode on, one Random, one Modifiers and one style button show.
    void expertModeShowsEachToolOnce()
    {
        CreateStyleViewController *screen = showCreateScreen(2);
        toggleExpertMode(screen);
        m_fixture->queue().advance(1.0);
        ExpertModeView *panel = screen->existingExpertModeView();
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        CreateStyleView *view = screen->findChild<CreateStyleView *>();
        // Counts the widgets that are really on show. isVisible() is false when a parent is
        // hidden, so a button on a hidden panel does not count even if it was never hidden itself.
        const auto visible = [](std::initializer_list<QWidget *> widgets) {
            return int(std::count_if(
                widgets.begin(), widgets.end(), [](QWidget *widget) { return widget->isVisible(); }));
        };
        // Exactly one is asked for, so the test fails both for a doubled tool and for a tool that
        // has vanished from both places.
        QCOMPARE(visible({view->randomInSimpleModeButton, view->randomButton, panel->randomPromptButton}), 1);
        QCOMPARE(visible({view->enhanceButton, panel->listOfPromptButton}), 1);
        QCOMPARE(visible({view->styleButton, panel->promptStyleButton}), 1);

        // Off again, the simple-mode tools are back.
        toggleExpertMode(screen);
        m_fixture->queue().advance(1.0);
        QTRY_VERIFY(view->styleButton->isVisible());
        // The panel's button is left out here: once the mode is off, nothing reads the panel
        // pointer any more.
        QCOMPARE(visible({view->randomInSimpleModeButton, view->randomButton}), 1);
    }

    // A click outside the number-of-images popup closes it and still acts: on Create, the
    // generation starts at once.
    void aClickOutsideThePopupStillActs()
    {
        CreateStyleViewController *screen = showCreateScreen(2);
        auto *view = screen->findChild<CreateStyleView *>();
        QTest::keyClicks(view->prompTextView, QStringLiteral("a lighthouse"));
        view->prompTextView->clearFocus();
        runMainQueue();
        m_fixture->queue().advance(1.0);
        CreateWithImagesView *bar = nullptr;
        // The screen can hold more than one such bar, so the one taken is visible and shows its
        // number-of-images button.
        for (CreateWithImagesView *shown : screen->findChildren<CreateWithImagesView *>()) {
            if (shown->isVisible() && shown->imagesButton && shown->imagesButton->isVisible())
                bar = shown;
        }
        QVERIFY(bar);
        QTest::mouseClick(bar->imagesButton, Qt::LeftButton);
        runMainQueue();
        QTRY_VERIFY(qobject_cast<NumberOfImagesPopUpViewController *>(screen->presentedViewController()));
        // The reply is held back so that the generation is still running when the test looks for
        // it; an immediate answer could end it before the check.
        m_server->enqueue(QStringLiteral("/generate/v2/prompt"),
            ScriptedReply::json(R"({"success":true,"images":[]})").heldUntilReleased());

        const QPoint onCreate
            = bar->createButton->mapTo(m_fixture->window(), bar->createButton->rect().center());
        // Asks the window which widget lies at the middle of the Create button, as a real pointer
        // would hit it. With the popup open this may be something on top of the button, and the
        // click goes there, with the point translated into that widget's coordinates.
        QWidget *clicked = m_fixture->window()->childAt(onCreate);
        QVERIFY(clicked);
        QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->mapFrom(m_fixture->window(), onCreate));
        runMainQueue();
        m_fixture->queue().advance(1.0);
        QTRY_VERIFY(!qobject_cast<NumberOfImagesPopUpViewController *>(screen->presentedViewController()));
        // The popup's closing is not enough: the same single click must also have started a
        // generation.
        QTRY_VERIFY(screen->aiArtGeneratorVM->currentGeneration());
        // Lets the waiting reply go before cleanup takes the server away.
        m_server->releaseHeldReplies();
    }
};

QTEST_MAIN(tst_CreateScreenTour)
#include "tst_CreateScreenTour.moc"
