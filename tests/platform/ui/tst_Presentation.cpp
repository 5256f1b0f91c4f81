/*
 * Checks how screens are pushed, presented, dismissed and deleted inside a window, and where a
 * popover is placed. Logging screens write their life-cycle moments into one shared list; a test
 * clears it after its set-up and then compares the order or looks for single entries. Animations
 * are off at the start of each test, so presenting and dismissing finish within the call, and the
 * tests about transitions switch them on again. Screens that nobody keeps are deleted through the
 * event queue, so those events are flushed before a guarded pointer is expected to be null.
 */
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverBubble.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/PresentationContainer.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// A screen that writes its life-cycle moments into a shared log as "name:moment".
class LoggingScreen : public ViewController
{
public:
    // The log is not owned and has to outlive the screen. A keeper, when given, decides how long
    // the screen lives; without one the screen goes when it is popped or dismissed.
    LoggingScreen(const QString &name, QStringList *log, QWidget *keeper = nullptr)
        : ViewController(keeper)
        , m_name(name)
        , m_log(log)
    {
        setObjectName(name);
    }

protected:
    void viewDidLoad() override { record(QStringLiteral("loaded")); }
    void viewWillAppear(bool) override { record(QStringLiteral("willAppear")); }
    void viewDidAppear(bool) override { record(QStringLiteral("didAppear")); }
    void viewWillDisappear(bool) override { record(QStringLiteral("willDisappear")); }
    void viewDidDisappear(bool) override { record(QStringLiteral("didDisappear")); }
    void traitCollectionDidChange() override
    {
        // Logs the style in force at the moment of the call, so a change to light reads
        // "Page:nowLight".
        record(effectiveUserInterfaceStyle() == UserInterfaceStyle::Light ? QStringLiteral("nowLight")
                                                                          : QStringLiteral("nowDark"));
    }

private:
    void record(const QString &moment) { m_log->append(m_name + QLatin1Char(':') + moment); }

    QString m_name;
    QStringList *m_log;
};

// Answers the questions a popover puts to its delegate and writes down the notices it gets. Tests
// set allowDismiss to false to refuse a tap outside.
class RecordingPresentationDelegate : public QObject, public AdaptivePresentationControllerDelegate
{
public:
    ViewController::ModalPresentationStyle adaptivePresentationStyle(PopoverPresentationController *) override
    {
        // None keeps the popover a popover. Without a delegate to say so it is turned into a page
        // sheet.
        return ViewController::ModalPresentationStyle::None;
    }
    bool presentationControllerShouldDismiss(PopoverPresentationController *) override
    {
        return allowDismiss;
    }
    void presentationControllerWillDismiss(PopoverPresentationController *controller) override
    {
        calls << QStringLiteral("will");
        // Has to be noted during the call: once the dismissal is over the presenting screen is
        // gone, and the order could no longer be proved.
        presentedWhenWill = controller->presentedViewController()->presentingViewController() != nullptr;
    }
    void presentationControllerDidDismiss(PopoverPresentationController *) override
    {
        calls << QStringLiteral("did");
    }

    bool allowDismiss = true;
    bool presentedWhenWill = false;
    QStringList calls;
};

// Objects passed to deleteLater() wait for control to return to the event loop, which does not
// happen between two steps of a test. Naming the event type delivers those deletions now, and the
// null receiver means for all objects.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestPresentation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void pushAndPopReachTheLifeCycleMoments();
    void presentationStylesDecideWhetherTheScreenBelowDisappears_data();
    void presentationStylesDecideWhetherTheScreenBelowDisappears();
    void topMostViewControllerFollowsStacksAndPresentedScreens();
    void dismissingFromInsideAPresentedStackDismissesTheStack();
    void aScreenLoadedBeforeItIsShownLearnsTheStyleOfItsHost();
    void animatedDismissalCallsItsCompletionAfterTheTransition();
    void ownershipOfDismissedScreens();
    void presentingFromAScreenOutsideTheWindowDoesNothing();

    void tapOutsidePopoverDismissesWithDelegateCallbacks();
    void tapInsideOrRefusedDismissalKeepsThePopover();
    void dismissalInCodeDoesNotTellThePresentationDelegate();
    void popoverWithoutDelegateAdaptsToAPageSheet();
    void popoverPlacement_data();
    void popoverPlacement();

private:
    // Emptied in cleanup(), before the members are destroyed. The screens in the window point to
    // m_log, which is declared later and therefore destroyed earlier.
    std::unique_ptr<Window> m_window;
    QStringList m_log;
};

void TestPresentation::init()
{
    // A process-wide switch, which is why cleanup() turns it on again. With it off, completions
    // run before present() and dismiss() return.
    ViewAnimation::setAnimationsEnabled(false);
    m_log.clear();
    m_window = std::make_unique<Window>();
    m_window->makeKeyAndVisible();
}

void TestPresentation::cleanup()
{
    // The window goes first and takes its screens along; the flush then removes those already
    // waiting for deletion, so none of them writes into the next test's log.
    m_window.reset();
    flushDeletes();
    ViewAnimation::setAnimationsEnabled(true);
}

void TestPresentation::pushAndPopReachTheLifeCycleMoments()
{
    auto *a = new LoggingScreen(QStringLiteral("A"), &m_log);
    auto *navigation = new NavigationController(a);
    m_window->setRootViewController(navigation);
    // The stack itself does not log, so just its first screen is seen: it is loaded and shown as
    // soon as the stack becomes the root.
    QCOMPARE(m_log, (QStringList {"A:loaded", "A:willAppear", "A:didAppear"}));

    m_log.clear();
    QPointer<LoggingScreen> b = new LoggingScreen(QStringLiteral("B"), &m_log);
    navigation->pushViewController(b, false);
    // Both "will" moments come before both "did" moments, with the outgoing screen ahead of the
    // incoming one each time. B is loaded first, because it has to exist before anything moves.
    QCOMPARE(m_log,
        (QStringList {"B:loaded", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
    QCOMPARE(navigation->topViewController(), b.data());
    QVERIFY(b->isVisible());
    QVERIFY(!a->isVisible());
    QCOMPARE(b->navigationController(), navigation);

    m_log.clear();
    QVERIFY(navigation->popViewController(false));
    QCOMPARE(m_log, (QStringList {"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
    // Popping only schedules the deletion, so B is still there until this flush.
    flushDeletes();
    QVERIFY2(!b, "a popped screen nobody keeps is deleted");
    // The last screen of a stack cannot be popped, and the call returns null.
    QVERIFY(!navigation->popViewController(false));
}

void TestPresentation::presentationStylesDecideWhetherTheScreenBelowDisappears_data()
{
    // Of the styles listed, only full screen takes the screen below out of view. The others let it
    // go on showing, so it gets no disappearing moments.
    QTest::addColumn<ViewController::ModalPresentationStyle>("style");
    QTest::addColumn<bool>("belowDisappears");

    QTest::newRow("full screen covers the screen below")
        << ViewController::ModalPresentationStyle::FullScreen << true;
    QTest::newRow("over current context leaves it")
        << ViewController::ModalPresentationStyle::OverCurrentContext << false;
    QTest::newRow("over full screen leaves it")
        << ViewController::ModalPresentationStyle::OverFullScreen << false;
    QTest::newRow("page sheet leaves it") << ViewController::ModalPresentationStyle::PageSheet << false;
}

void TestPresentation::presentationStylesDecideWhetherTheScreenBelowDisappears()
{
    QFETCH(ViewController::ModalPresentationStyle, style);
    QFETCH(bool, belowDisappears);

    auto *root = new LoggingScreen(QStringLiteral("Root"), &m_log);
    m_window->setRootViewController(root);
    // Drops the root's own first appearance, so that the checks below see just what the
    // presentation caused.
    m_log.clear();

    auto *sheet = new LoggingScreen(QStringLiteral("Sheet"), &m_log);
    sheet->setModalPresentationStyle(style);
    bool presented = false;
    root->present(sheet, false, [&] { presented = true; });
    QVERIFY(presented);
    QCOMPARE(root->presentedViewController(), sheet);
    QCOMPARE(sheet->presentingViewController(), root);
    QVERIFY(sheet->isVisible());
    QCOMPARE(m_log.contains(QStringLiteral("Root:didDisappear")), belowDisappears);
    QCOMPARE(root->isVisible(), !belowDisappears);
    QVERIFY(m_log.contains(QStringLiteral("Sheet:didAppear")));

    m_log.clear();
    bool dismissed = false;
    // Asked of the presenting screen, which closes what it presents and stays where it is.
    root->dismiss(false, [&] { dismissed = true; });
    QVERIFY(dismissed);
    QVERIFY(!root->presentedViewController());
    QVERIFY(root->isVisible());
    QVERIFY(m_log.contains(QStringLiteral("Sheet:didDisappear")));
    // Appearing again is reported only to a root that had disappeared: one that stayed visible
    // gets no second "didAppear".
    QCOMPARE(m_log.contains(QStringLiteral("Root:didAppear")), belowDisappears);
    QVERIFY(m_window->layers().isEmpty());
}

void TestPresentation::topMostViewControllerFollowsStacksAndPresentedScreens()
{
    // The window has no root yet, so there is no screen to name.
    QCOMPARE(Window::topMostViewController(), nullptr);

    auto *home = new LoggingScreen(QStringLiteral("Home"), &m_log);
    auto *navigation = new NavigationController(home);
    m_window->setRootViewController(navigation);
    // The search goes through the stack to the screen it shows; the stack itself is not the
    // answer.
    QCOMPARE(Window::topMostViewController(), home);

    auto *projects = new LoggingScreen(QStringLiteral("Projects"), &m_log);
    navigation->pushViewController(projects, false);
    QCOMPARE(Window::topMostViewController(), projects);

    auto *result = new LoggingScreen(QStringLiteral("Result"), &m_log);
    auto *resultStack = new NavigationController(result);
    resultStack->setNavigationBarHidden(true);
    projects->present(resultStack, false);
    // The presented screen is again a stack, so the search follows the presentation first and then
    // goes to the top of that stack.
    QCOMPARE(Window::topMostViewController(), result);

    auto *picker = new LoggingScreen(QStringLiteral("Picker"), &m_log);
    picker->setModalPresentationStyle(ViewController::ModalPresentationStyle::OverCurrentContext);
    result->present(picker, false);
    QCOMPARE(Window::topMostViewController(), picker);
    QCOMPARE(navigation->topMostViewController(), picker);
    // In contrast to the top-most search, this stays within the stack: the picker is presented
    // above it, but the stack's own visible screen is still the result.
    QCOMPARE(resultStack->visibleViewController(), result);

    // A screen on its way out is no longer the one to present from.
    ViewAnimation::setAnimationsEnabled(true);
    picker->dismiss(true);
    // The animation is still running, so the picker is on screen and presented, yet the search
    // must already pass it over.
    QVERIFY(picker->isBeingDismissed());
    QCOMPARE(Window::topMostViewController(), result);
    QTRY_VERIFY(!result->presentedViewController());
    QCOMPARE(Window::topMostViewController(), result);
}

void TestPresentation::dismissingFromInsideAPresentedStackDismissesTheStack()
{
    auto *root = new LoggingScreen(QStringLiteral("Root"), &m_log);
    m_window->setRootViewController(root);
    QPointer<NavigationController> stack
        = new NavigationController(new LoggingScreen(QStringLiteral("Page"), &m_log));
    root->present(stack, false);
    // The page neither presents anything nor was presented itself, so its dismiss() is passed on
    // to the stack that holds it.
    auto *page = stack->topViewController();

    bool done = false;
    page->dismiss(false, [&] { done = true; });
    QVERIFY(done);
    QVERIFY(!root->presentedViewController());
    flushDeletes();
    // Nobody keeps the stack, so its dismissal deletes it.
    QVERIFY(!stack);
}

void TestPresentation::aScreenLoadedBeforeItIsShownLearnsTheStyleOfItsHost()
{
    // The default is dark and the root is light, so a page loaded outside the root's reach starts
    // dark and has to be told once it comes under the root.
    ViewController::setDefaultUserInterfaceStyle(UserInterfaceStyle::Dark);
    auto *root = new LoggingScreen(QStringLiteral("Root"), &m_log);
    m_window->setRootViewController(root);
    root->setOverrideUserInterfaceStyle(UserInterfaceStyle::Light);
    // Built inside a stack before being presented: loaded while nothing above it was light yet.
    auto *page = new LoggingScreen(QStringLiteral("Page"), &m_log);
    page->loadViewIfNeeded();
    auto *stack = new NavigationController(page);
    // Clears the loading entries; what is logged from here on comes from the presentation.
    m_log.clear();

    root->present(stack, false);

    QCOMPARE(page->effectiveUserInterfaceStyle(), UserInterfaceStyle::Light);
    // Checked for presence first: indexOf() gives -1 for a missing entry, and -1 would pass the
    // comparison that follows.
    QVERIFY2(m_log.indexOf(QStringLiteral("Page:nowLight")) >= 0, qPrintable(m_log.join(' ')));
    // The new style has to be known before the page is about to appear, so that its first picture
    // is already light.
    QVERIFY(
        m_log.indexOf(QStringLiteral("Page:nowLight")) < m_log.indexOf(QStringLiteral("Page:willAppear")));

    // A screen loaded by its presentation is born in the right style: nothing to tell it.
    stack->dismiss(false);
    m_log.clear();
    root->present(new LoggingScreen(QStringLiteral("Again"), &m_log), false);
    // The text ":now" matches both style entries, nowLight as well as nowDark.
    QVERIFY2(m_log.filter(QStringLiteral(":now")).isEmpty(), qPrintable(m_log.join(' ')));
}

void TestPresentation::animatedDismissalCallsItsCompletionAfterTheTransition()
{
    ViewAnimation::setAnimationsEnabled(true);
    auto *root = new LoggingScreen(QStringLiteral("Root"), &m_log);
    m_window->setRootViewController(root);
    auto *sheet = new LoggingScreen(QStringLiteral("Sheet"), &m_log);
    bool presented = false;
    root->present(sheet, true, [&] { presented = true; });
    QVERIFY2(!presented, "an animated presentation completes later");
    QVERIFY(sheet->isBeingPresented());
    QTRY_VERIFY(presented);
    // No style was set on the sheet, and the root is hidden afterwards, so the default covers the
    // screen below.
    QVERIFY(!root->isVisible());

    bool dismissed = false;
    root->dismiss(true, [&] { dismissed = true; });
    QVERIFY(!dismissed);
    QVERIFY2(root->isVisible(), "the screen below shows while the one above slides away");
    QTRY_VERIFY(dismissed);
    // The log was not cleared in this test: the first entry is from the root's installation, the
    // second from its return after the dismissal.
    QCOMPARE(m_log.count(QStringLiteral("Root:didAppear")), 2);
}

void TestPresentation::ownershipOfDismissedScreens()
{
    auto *root = new LoggingScreen(QStringLiteral("Root"), &m_log);
    m_window->setRootViewController(root);

    // QPointer turns null when its object is deleted, so it can be asked safely whether the screen
    // still exists.
    QPointer<LoggingScreen> owned = new LoggingScreen(QStringLiteral("Owned"), &m_log);
    root->present(owned, false);
    root->dismiss(false);
    flushDeletes();
    QVERIFY2(!owned, "a screen made without a keeper goes with its dismissal");

    QPointer<LoggingScreen> kept = new LoggingScreen(QStringLiteral("Kept"), &m_log, root);
    QVERIFY2(kept->parentWidget() != root, "the keeper does not become the screen's parent widget");
    root->present(kept, false);
    root->dismiss(false);
    flushDeletes();
    QVERIFY2(kept, "a kept screen survives its dismissal");
    m_log.clear();
    // The same object is presented a second time. Its view was kept as well, so it appears again
    // without being loaded again.
    root->present(kept, false);
    QCOMPARE(root->presentedViewController(), kept.data());
    QVERIFY2(!m_log.contains(QStringLiteral("Kept:loaded")), "it is loaded once");

    // Taking the root out of the window deletes it, and the kept screen with it, because the root
    // is its keeper.
    m_window->setRootViewController(nullptr);
    flushDeletes();
    QVERIFY2(!kept, "a kept screen goes with its keeper");
}

void TestPresentation::presentingFromAScreenOutsideTheWindowDoesNothing()
{
    LoggingScreen loose(QStringLiteral("Loose"), &m_log);
    QPointer<LoggingScreen> sheet = new LoggingScreen(QStringLiteral("Sheet"), &m_log);
    bool completed = false;
    // Has to be announced before the call. It also makes the warning compulsory: the test fails if
    // the message does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not in a window"));
    loose.present(sheet, false, [&] { completed = true; });
    // The completion is not called for a presentation that did not take place, so a caller must
    // not wait for it.
    QVERIFY(!completed);
    QVERIFY(!loose.presentedViewController());
    // Nothing has taken the sheet over, so it still belongs to the test.
    delete sheet;
}

namespace {

// Plain pointers without ownership: the screens and the button live in the window. After a
// dismissal the popover may be used only until the deferred deletions are flushed.
struct PopoverScene
{
    LoggingScreen *root;
    QPushButton *anchor;
    LoggingScreen *popover;
};

// Sets up a root with a button near the bottom and presents a popover from it. The source, the
// arrow direction and the delegate are all given before present(), after which the layer already
// has its final style.
PopoverScene presentPopover(
    Window *window, QStringList *log, AdaptivePresentationControllerDelegate *delegate)
{
    auto *root = new LoggingScreen(QStringLiteral("Root"), log);
    window->setRootViewController(root);
    auto *anchor = new QPushButton(QStringLiteral("4 images"), root);
    anchor->setGeometry(20, 760, 120, 40);
    anchor->show();
    auto *popover = new LoggingScreen(QStringLiteral("Popover"), log);
    popover->setModalPresentationStyle(ViewController::ModalPresentationStyle::Popover);
    popover->setPreferredContentSize(QSize(316, 152));
    auto *controller = popover->popoverPresentationController();
    controller->setSourceView(anchor);
    controller->setPermittedArrowDirections(PopoverPresentationController::ArrowDown);
    controller->setDelegate(delegate);
    root->present(popover, false);
    return {root, anchor, popover};
}

PresentationContainer *layerOf(Window *window)
{
    // Null means that nothing is presented; the check is needed because constLast() must not be
    // called on an empty list.
    return window->layers().isEmpty() ? nullptr : window->layers().constLast();
}

} // namespace

void TestPresentation::tapOutsidePopoverDismissesWithDelegateCallbacks()
{
    RecordingPresentationDelegate delegate;
    const auto scene = presentPopover(m_window.get(), &m_log, &delegate);
    auto *layer = layerOf(m_window.get());
    QVERIFY(layer);
    QCOMPARE(layer->style(), ViewController::ModalPresentationStyle::Popover);
    QCOMPARE(scene.popover->size(), QSize(316, 152));
    QCOMPARE(scene.popover->popoverPresentationController()->arrowDirection(),
        PopoverPresentationController::ArrowDown);

    // The popover is 152 high and ends above the button at y = 760, so a point at y = 100 lies
    // well outside it.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(200, 100));
    QCOMPARE(delegate.calls, (QStringList {"will", "did"}));
    QVERIFY2(delegate.presentedWhenWill, "will-dismiss comes while the popover is still presented");
    QVERIFY(!scene.root->presentedViewController());
    QVERIFY(m_window->layers().isEmpty());
}

void TestPresentation::tapInsideOrRefusedDismissalKeepsThePopover()
{
    RecordingPresentationDelegate delegate;
    const auto scene = presentPopover(m_window.get(), &m_log, &delegate);
    auto *layer = layerOf(m_window.get());

    // Goes to the popover itself and not to the layer around it, so it does not count as a tap
    // outside.
    QTest::mouseClick(scene.popover, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(scene.root->presentedViewController(), scene.popover);

    delegate.allowDismiss = false;
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(200, 100));
    QCOMPARE(scene.root->presentedViewController(), scene.popover);
    // The delegate is asked before it is told anything: after a refusal neither "will" nor "did"
    // is sent.
    QVERIFY(delegate.calls.isEmpty());
}

void TestPresentation::dismissalInCodeDoesNotTellThePresentationDelegate()
{
    RecordingPresentationDelegate delegate;
    const auto scene = presentPopover(m_window.get(), &m_log, &delegate);
    // The delegate hears of dismissals by the user's tap; the code that calls dismiss() already
    // knows about it.
    scene.popover->dismiss(false);
    QVERIFY(!scene.root->presentedViewController());
    QVERIFY(delegate.calls.isEmpty());
}

void TestPresentation::popoverWithoutDelegateAdaptsToAPageSheet()
{
    presentPopover(m_window.get(), &m_log, nullptr);
    QCOMPARE(layerOf(m_window.get())->style(), ViewController::ModalPresentationStyle::PageSheet);
}

void TestPresentation::popoverPlacement_data()
{
    QTest::addColumn<QRect>("anchor");
    // The rectangles are in the coordinates of a 390 × 844 screen, and the content asked for is
    // 316 × 152.
    QTest::addColumn<int>("permitted");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QRect>("content");

    // The middle of this button is at x = 79, so centred content would start at 79 - 158 = -79 and
    // is pushed in to 8. Its top is the button's top less a gap of 12 and the height: 760 - 12 -
    // 152 = 596.
    const QRect bottomButton(20, 760, 120, 40);
    QTest::newRow("arrow down: above a button at the bottom, pushed in from the left edge")
        << bottomButton << int(PopoverPresentationController::ArrowDown)
        << int(PopoverPresentationController::ArrowDown) << QRect(8, 760 - 12 - 152, 316, 152);
    // Below the button the content would end at 800 + 12 + 152 = 964, beyond the 844 of the
    // screen, so it goes above and the arrow points down.
    QTest::newRow("any: no room below, so above")
        << bottomButton << int(PopoverPresentationController::ArrowAny)
        << int(PopoverPresentationController::ArrowDown) << QRect(8, 596, 316, 152);
    // The button ends at y = 140, and 12 more give 152. QRect rounds its middle down to x = 194,
    // so the left edge is 194 - 158 = 36 and not 37.
    QTest::newRow("any: room below a control at the top goes below it")
        << QRect(150, 100, 90, 40) << int(PopoverPresentationController::ArrowAny)
        << int(PopoverPresentationController::ArrowUp) << QRect(36, 152, 316, 152);
    // The content starts at 740 + 12 = 752 and must stop 8 short of the screen's lower edge, at
    // 836, which leaves 84 of the 152 asked for.
    QTest::newRow("only up permitted without room: shrunk to what fits below")
        << QRect(150, 700, 90, 40) << int(PopoverPresentationController::ArrowUp)
        << int(PopoverPresentationController::ArrowUp) << QRect(36, 752, 316, 84);
}

void TestPresentation::popoverPlacement()
{
    QFETCH(QRect, anchor);
    QFETCH(int, permitted);
    QFETCH(int, direction);
    QFETCH(QRect, content);

    const auto placement = PopoverBubble::place(QRect(0, 0, 390, 844), anchor, QSize(316, 152),
        PopoverPresentationController::ArrowDirections(permitted));
    QCOMPARE(int(placement.direction), direction);
    QCOMPARE(placement.content, content);
    // The bubble includes its arrow, so the tip has to lie within it, and the bubble as a whole
    // has to stay on the screen.
    QVERIFY(placement.bubble.contains(placement.arrowTip));
    QVERIFY(QRect(0, 0, 390, 844).contains(placement.bubble));
}

QTEST_MAIN(TestPresentation)
#include "tst_Presentation.moc"
