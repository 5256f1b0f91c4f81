/*
 * Drives the application's window as a user at a desktop would: by keys, by resizing, and by
 * closing and opening it again. Each case gets a fresh fixture with an in-memory clipboard and a
 * fake photo library, and the cases about keys and pictures then call showApplication() to put up
 * the create screen and install the commands. What a key did is judged from the screen stack, the
 * topmost screen, the focus and the fakes. The placement case makes windows of its own and passes
 * their geometry from one to the next through the preferences store.
 */
#include "core/api/APIManager.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "platform/PreferencesStore.h"
#include "platform/ui/FakePhotoLibrary.h"
#include "platform/ui/MemoryPasteboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "screens/create/CreateStyleViewController.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/MyProjectsViewController.h"
#include "screens/library/PromptHistoryViewController.h"
#include "screens/library/ResultImageTile.h"
#include "shell/app/DesktopCommands.h"
#include "shell/app/ShortcutsViewController.h"
#include "shell/app/WindowPlacementKeeper.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"
#include "support/FixedReachability.h"
#include "support/ScreenFixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A screen that shows one picture large, as the result and the full viewer do.
class PictureScreen : public ViewController
{
public:
    explicit PictureScreen(const QImage &picture)
        : m_picture(picture)
    {
        setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    }

protected:
    void viewDidLoad() override
    {
        // The layout makes the pager fill the screen, and reloadData() comes last, when both
        // callbacks that describe the single picture are in place.
        auto *layout = new QVBoxLayout(this);
        auto *pager = new ImageStripView(ImageStripView::Mode::Paging, this);
        pager->numberOfItems = [] { return 1; };
        pager->configureTile = [this](ResultImageTile *tile, int) { tile->setImage(m_picture); };
        layout->addWidget(pager);
        pager->reloadData();
    }

private:
    QImage m_picture;
};

// Built anew at each call: QImage compares by content, so a copy that went through the clipboard
// or the library still equals a fresh square.
QImage redSquare()
{
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    return picture;
}

} // namespace

// The desktop's habits of the window: the menu's keys, each doing what it says wherever the user
// is, and the window opening where it was left.
class tst_DesktopWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void keysDoWhatTheMenuSays_data();
    void keysDoWhatTheMenuSays();
    void theMenuBarShowsOnlyWiderThanAPhone();
    void thePictureShownIsCopiedAndSaved();
    void theWindowOpensWhereItWasAndWithinItsScreen();

private:
    CreateStyleViewController *showApplication();

    std::unique_ptr<ScreenFixture> m_fixture;
    // Shared with UiServices: the test keeps its own handle so that it can read back what the
    // application wrote.
    std::shared_ptr<MemoryPasteboard> m_pasteboard;
    std::shared_ptr<FakePhotoLibrary> m_photos;
    // Set by showApplication(), so it may be used only after that call in the same case.
    DesktopCommands *m_commands = nullptr;
};

// Runs before each case and each data row, so no prompt, screen or saved picture carries over from
// one key to the next.
void tst_DesktopWindow::init()
{
    m_fixture = std::make_unique<ScreenFixture>();
    QVERIFY(m_fixture->isValid());
    // Nothing leaves the machine: the catalogues are not asked for.
    m_fixture->configure([](DeploymentConfig &config) { config.backendBaseUrl = QStringLiteral("http://127.0.0.1:9/"); });
    // Reports the network as unreachable, a second guard beside the local address above.
    APIManager::shared().setReachability(std::make_shared<FixedReachability>(false));
    Helper::setValue(true, PreferenceKeys::appTourCompleted);
    QVERIFY(m_fixture->openProjectStore());
    m_pasteboard = std::make_shared<MemoryPasteboard>();
    UiServices::setPasteboard(m_pasteboard);
    m_photos = std::make_shared<FakePhotoLibrary>();
    // Access is granted beforehand, so that saving a picture can go straight through.
    m_photos->setAuthorizationStatus(PhotoAuthorizationStatus::Authorized);
    UiServices::setPhotoLibrary(m_photos);
}

void tst_DesktopWindow::cleanup()
{
    // The fixture goes first, so that its window and screens are torn down while the fakes are
    // still installed.
    m_fixture.reset();
    UiServices::setPasteboard(nullptr);
    UiServices::setPhotoLibrary(nullptr);
}

CreateStyleViewController *tst_DesktopWindow::showApplication()
{
    auto *create = m_fixture->show(new CreateStyleViewController, true);
    // Needs the fixture's window, so the screen is shown first. The main queue is then run so that
    // work queued by both is done before a test looks.
    m_commands = DesktopCommands::install(m_fixture->window());
    m_fixture->runMainQueue();
    return create;
}

void tst_DesktopWindow::keysDoWhatTheMenuSays_data()
{
    QTest::addColumn<QKeyCombination>("keys");
    // A tag that picks the branch of checks in the test, not a text to be found on screen.
    QTest::addColumn<QString>("expected");
    QTest::newRow("Ctrl+H: the prompt history") << (Qt::CTRL | Qt::Key_H) << "history";
    QTest::newRow("Ctrl+F: the projects, searching") << (Qt::CTRL | Qt::Key_F) << "search";
    QTest::newRow("Ctrl+,: the settings") << (Qt::CTRL | Qt::Key_Comma) << "settings";
    QTest::newRow("Ctrl+N: an empty prompt, typing") << (Qt::CTRL | Qt::Key_N) << "new prompt";
    // Wrapped by hand because a bare Qt::Key is not of the column's type, while a modifier joined
    // with | already gives a QKeyCombination.
    QTest::newRow("F11: full screen") << QKeyCombination(Qt::Key_F11) << "full screen";
    // Shift is part of the combination because a question mark is commonly typed with it; the row
    // below covers the same key without Shift.
    QTest::newRow("Ctrl+?: the list of keys") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Question) << "shortcuts";
    QTest::newRow("Ctrl+/: the list of keys too") << (Qt::CTRL | Qt::Key_Slash) << "shortcuts";
    QTest::newRow("Ctrl+Q: quit") << (Qt::CTRL | Qt::Key_Q) << "quit";
}

void tst_DesktopWindow::keysDoWhatTheMenuSays()
{
    QFETCH(QKeyCombination, keys);
    QFETCH(QString, expected);
    CreateStyleViewController *create = showApplication();
    Window *window = m_fixture->window();
    NavigationController *stack = m_fixture->navigation();
    // Start away from the create screen, with a prompt, and a screen over the projects, so that
    // each key has its way to go.
    create->applyPromptText(QStringLiteral("a lighthouse"));
    create->settingButtonAction();
    // The action is expected to put the projects on the stack, which may take a few turns of the
    // event loop.
    QTRY_VERIFY(qobject_cast<MyProjectsViewController *>(stack->topViewController()));
    stack->topViewController()->present(new PictureScreen(redSquare()), false);
    m_fixture->runMainQueue();
    // PictureScreen has no Q_OBJECT macro, so qobject_cast cannot tell it apart and dynamic_cast
    // is used.
    QVERIFY(dynamic_cast<PictureScreen *>(Window::topMostViewController()));

    // The key goes where a real one would, to the widget with focus. The window stands in when
    // nothing has focus.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
    m_fixture->runMainQueue();

    if (expected == QLatin1String("history")) {
        QTRY_VERIFY(qobject_cast<PromptHistoryViewController *>(Window::topMostViewController()));
        // The history lies over the create screen, so the projects must have left the stack and
        // not merely been covered.
        QCOMPARE(stack->topViewController(), create);
    } else if (expected == QLatin1String("search")) {
        QTRY_VERIFY(qobject_cast<MyProjectsViewController *>(stack->topViewController()));
        // Both being the same screen means that the picture presented over the projects is gone.
        QCOMPARE(Window::topMostViewController(), stack->topViewController());
        // Focus can move late and can be nowhere for a moment, so each retry asks again and takes
        // no focus as an empty name.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
            QStringLiteral("projectsSearchField"));
    } else if (expected == QLatin1String("settings")) {
        QTRY_COMPARE(stack->topViewController()->objectName(), QStringLiteral("SettingViewController"));
        QCOMPARE(Window::topMostViewController(), stack->topViewController());
    } else if (expected == QLatin1String("new prompt")) {
        QTRY_COMPARE(stack->topViewController(), create);
        QCOMPARE(Window::topMostViewController(), create);
        // The prompt set at the start must be gone, not just the screens above it.
        QVERIFY(create->aiArtGeneratorVM->promtText.isEmpty());
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
            QStringLiteral("prompTextView"));
    } else if (expected == QLatin1String("full screen")) {
        QTRY_VERIFY(window->isFullScreen());
        // The menu's check mark has to follow the window's state, and the same key has to lead
        // back out.
        QVERIFY(m_commands->action(DesktopCommands::Command::FullScreen)->isChecked());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_F11);
        QTRY_VERIFY(!window->isFullScreen());
    } else if (expected == QLatin1String("shortcuts")) {
        auto *overlay = qobject_cast<ShortcutsViewController *>(Window::topMostViewController());
        QVERIFY(overlay);
        QStringList listed;
        for (const auto &row : overlay->rows())
            listed.append(row.first);
        // Ctrl+S and Ctrl+C are expected here too, though they have no row of their own;
        // thePictureShownIsCopiedAndSaved() presses them.
        for (const char *keysText : {"Ctrl+N", "Ctrl+F", "Ctrl+H", "Ctrl+,", "Ctrl+S", "Ctrl+C", "F11", "Ctrl+Q"})
            QVERIFY2(listed.contains(QString::fromLatin1(keysText)), qPrintable(listed.join(QLatin1String(" | "))));
        QTest::keyClick(overlay, Qt::Key_Escape);
        // Only the address is compared, so it does no harm if the overlay has been deleted by now.
        QTRY_VERIFY(Window::topMostViewController() != overlay);
    } else if (expected == QLatin1String("quit")) {
        // Quitting is seen by the window going away; the test program itself has to keep running.
        QTRY_VERIFY(!window->isVisible());
    } else {
        // Catches a data row whose tag has no branch, which would otherwise pass without checking
        // anything.
        QFAIL("unknown expectation");
    }
}

void tst_DesktopWindow::theMenuBarShowsOnlyWiderThanAPhone()
{
    showApplication();
    Window *window = m_fixture->window();
    QMenuBar *bar = window->menuBar();
    QVERIFY(bar);
    window->resize(390, 844);
    // Checked straight after the resize without waiting, so the bar has to be hidden and the
    // screen laid out while the resize is handled.
    QVERIFY(bar->isHidden());
    QCOMPARE(window->screenArea(), window->rect());
    QCOMPARE(window->rootViewController()->geometry(), window->rect());
    window->resize(1280, 800);
    QVERIFY(!bar->isHidden());
    // With the bar shown, the screen begins right under it and still reaches the window's bottom
    // edge, so it loses exactly the bar's height.
    QCOMPARE(window->rootViewController()->geometry().top(), bar->height());
    QCOMPARE(window->rootViewController()->geometry().bottom(), window->rect().bottom());
    // Its keys work at a phone's width as well.
    window->resize(390, 844);
    // Qt does not fire shortcuts that belong only to a hidden widget, so this fails if the actions
    // hang on the menu bar alone.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_H, Qt::ControlModifier);
    m_fixture->runMainQueue();
    QTRY_VERIFY(qobject_cast<PromptHistoryViewController *>(Window::topMostViewController()));
}

void tst_DesktopWindow::thePictureShownIsCopiedAndSaved()
{
    CreateStyleViewController *create = showApplication();
    // Nothing shown large: the keys leave the clipboard and the Pictures folder alone.
    m_commands->trigger(DesktopCommands::Command::CopyPicture);
    m_commands->trigger(DesktopCommands::Command::SavePicture);
    // writeCount() shows that nothing was written at all, which an empty image could not tell from
    // an empty write.
    QCOMPARE(m_pasteboard->writeCount(), 0);
    QCOMPARE(m_photos->savedImages().size(), 0);

    create->present(new PictureScreen(redSquare()), false);
    m_fixture->runMainQueue();
    QVERIFY(!DesktopCommands::shownPicture(Window::topMostViewController()).isNull());
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_fixture->window();
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    // The first key needs no mouse click or selection: the picture on the topmost screen is what
    // gets copied.
    QTRY_COMPARE(m_pasteboard->image(), redSquare());
    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
    m_fixture->runMainQueue();
    QTRY_COMPARE(m_photos->savedImages().size(), 1);
    QCOMPARE(m_photos->savedImages().constFirst(), redSquare());
    // The user is told where it went.
    QTRY_COMPARE(m_fixture->alerts().lastPresented().message, m_photos->savedMessage());
}

void tst_DesktopWindow::theWindowOpensWhereItWasAndWithinItsScreen()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // One store serves all three windows below. Each window lives in its own block, so it is gone
    // before the next one reads the placement.
    PreferencesStore &store = PreferencesStore::standard();
    {
        // The first run: the phone's proportions, inside the screen.
        Window window;
        WindowPlacementKeeper::install(&window, store);
        QVERIFY(available.contains(window.geometry()));
        QCOMPARE(window.geometry(),
            WindowPlacement::firstGeometry(available, Window::defaultSize, Window::minimumPhoneSize));
        // Moves away from the first-run geometry so that the stored one can be told apart, yet
        // stays on the screen: if only 400 points are available, the width is 380 and 20 + 380
        // still fits.
        window.setGeometry(available.x() + 20, available.y(), std::min(500, available.width() - 20),
            std::min(600, available.height()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.close();
    }
    // Read after the window has closed and been destroyed, so this is what a next start would
    // find.
    const WindowPlacement kept = WindowPlacement::fromMap(store.value(WindowPlacementKeeper::preferenceKey).toMap());
    QCOMPARE(kept.normalGeometry.size(), QSize(std::min(500, available.width() - 20), std::min(600, available.height())));
    {
        Window window;
        WindowPlacementKeeper::install(&window, store);
        QCOMPARE(window.geometry().size(), kept.normalGeometry.size());
        // At a fractional scale a position can come back a point off, by rounding.
        QVERIFY((window.geometry().topLeft() - kept.normalGeometry.topLeft()).manhattanLength() <= 1);
    }
    // Kept on a larger screen than this one now has: it comes back shrunk into this one.
    WindowPlacement larger = kept;
    // Too big and off to one side: with 1920 by 1040 available at the origin, this is 2820 by 1440
    // starting at 300, 200. Both size and position must be brought back, to exactly the available
    // area.
    larger.normalGeometry = QRect(available.x() + 300, available.y() + 200, available.width() + 900,
        available.height() + 400);
    store.setValue(WindowPlacementKeeper::preferenceKey, larger.toMap());
    {
        Window window;
        WindowPlacementKeeper::install(&window, store);
        QCOMPARE(window.geometry(), available);
    }
}

QTEST_MAIN(tst_DesktopWindow)
#include "tst_DesktopWindow.moc"
