/*
 * Starts the application, wires its life cycle and runs the event loop until it quits. The order
 * matters: the toolkit and fonts come first, then the delegates and the default theme, then the
 * window with its first screen. Once the window is shown, changes of application state are
 * translated into calls on the two delegates, which live on this function's stack for the whole
 * run.
 */
#include "shell/ApplicationMain.h"

#include "FontManager.h"
#include "platform/Diagnostics.h"
#include "platform/FirstFrameGate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"
#include "shell/FirstFrameProbe.h"
#include "shell/RootScreenFactory.h"
#include "shell/SceneDelegate.h"
#include "shell/ThemePalette.h"

#include <QApplication>
#include <QTimer>

int ApplicationMain::run(int argc, char **argv)
{
    // Must exist before any font or widget is used, and as the first local it is destroyed last.
    QApplication application(argc, argv);
    // Held from the start; the two-second timer below opens the gate at the latest once the event
    // loop is running.
    FirstFrameGate::hold();
    QApplication::setApplicationName(QStringLiteral("Tolvane.Ai"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tolvane.Ai"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));

    // A package without one of its fonts is broken: stop now, not at the first screen that needs it.
    if (const QStringList missing = FontManager::missingFaces(); !missing.isEmpty())
        FontManager::stopForMissingFont(missing.constFirst());
    // Set before the window and its screens are made, so they are built with this font.
    QApplication::setFont(FontManager::shared().systemFont(15.0));

    // Alerts, the share sheet and the rating request of non-widget code go through the widgets.
    UiServices::installPlatformServices();

    AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions({});
    // The dark style and the matching toolkit colours are in place before the first screen is
    // created.
    ViewController::setDefaultUserInterfaceStyle(UserInterfaceStyle::Dark);
    ToolkitColors::setCurrent(ThemePalette::toolkitColors(UserInterfaceStyle::Dark));

    const SceneConfiguration scene = delegate.configurationForConnectingSceneSession(
        QStringLiteral("UIWindowSceneSessionRoleApplication"));
    qCDebug(lcDiagnostics) << "scene" << scene.name << "from storyboard" << scene.storyboardName;
    SceneDelegate sceneDelegate;
    auto *window = new Window;
    // The window deletes itself when closed, so it has to be on the heap and nothing here deletes
    // it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    delegate.window = window;
    sceneDelegate.window = window;
    sceneDelegate.sceneWillConnectToSession();

    ViewController *first = RootScreenFactory::makeInitialScreen();
    auto *navigation = new NavigationController(first);
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    // Installed before the window becomes visible, so that the first frame cannot come before the
    // probe.
    FirstFrameProbe::install(first);
    // A window that is never painted (minimised at once, say) must not hold the rest back.
    QTimer::singleShot(2000, &application, [] { FirstFrameGate::open(); });
    window->makeKeyAndVisible();

    // The lambda holds references to both delegates; they stay valid because exec() returns before
    // either leaves scope.
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &delegate,
        [&delegate, &sceneDelegate](Qt::ApplicationState state) {
            switch (state) {
            // Runs on every activation, so the foreground call also follows a plain loss of focus
            // that never reached the background.
            case Qt::ApplicationActive:
                delegate.applicationDidBecomeActive();
                sceneDelegate.sceneWillEnterForeground();
                sceneDelegate.sceneDidBecomeActive();
                break;
            case Qt::ApplicationInactive:
                sceneDelegate.sceneWillResignActive();
                break;
            case Qt::ApplicationHidden:
            // Hidden and suspended both count as background, so going from one to the other
            // reports it again.
            case Qt::ApplicationSuspended:
                sceneDelegate.sceneDidEnterBackground();
                break;
            }
        });
    // Sent as the event loop ends, while both delegates are still alive. The scene is disconnected
    // before the application is told it will terminate.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, [&delegate, &sceneDelegate] {
        sceneDelegate.sceneDidDisconnect();
        delegate.applicationWillTerminate();
    });
    return QApplication::exec();
}
