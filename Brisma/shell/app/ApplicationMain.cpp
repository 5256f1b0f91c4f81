#include "shell/app/ApplicationMain.h"

#include "FontManager.h"
#include "platform/AlertPresenter.h"
#include "platform/AlertRequest.h"
#include "platform/Diagnostics.h"
#include "platform/FirstFrameGate.h"
#include "platform/MainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/PreferencesStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "screens/create/CreatePictureRestore.h"
#include "screens/create/CreateStyleViewController.h"
#include "shell/app/AppDelegate.h"
#include "shell/app/FirstFrameProbe.h"
#include "shell/app/RootScreenFactory.h"
#include "shell/app/SceneDelegate.h"
#include "shell/theme/AppStyle.h"
#include "shell/theme/ThemePalette.h"
#include "store/DBManager.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace {

void tellUser(const QString &message)
{
    // After the first screen is up: an alert needs a screen to stand on.
    QTimer::singleShot(0, [message] {
        PlatformServices::alerts().present(AlertRequest {QStringLiteral("Data kept aside"), message,
            {AlertAction {QStringLiteral("OK"), AlertAction::Style::Default, {}}}});
    });
}

// The preferences and the projects file are read before any screen exists; what had to be set
// aside then is told now, and anything set aside later at once.
void tellAboutSetAsideFiles()
{
    if (const QString projects = DBManager::shared().setAsideMessage(); !projects.isEmpty())
        tellUser(projects);
    PreferencesStore::onUnreadableFile(tellUser);
}

} // namespace

int ApplicationMain::run(int argc, char **argv)
{
    QApplication application(argc, argv);
    FirstFrameGate::hold();
    QApplication::setApplicationName(QStringLiteral("Tolvane.Ai"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tolvane.Ai"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));

    // A package without one of its fonts is broken: stop now, not at the first screen that needs it.
    if (const QStringList missing = FontManager::missingFaces(); !missing.isEmpty())
        FontManager::stopForMissingFont(missing.constFirst());
    QApplication::setFont(FontManager::shared().systemFont(15.0));
    AppStyle::install();

    // Alerts, the share sheet and the rating request of non-widget code go through the widgets.
    UiServices::installPlatformServices();

    AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions({});
    ViewController::setDefaultUserInterfaceStyle(UserInterfaceStyle::Dark);
    ToolkitColors::setCurrent(ThemePalette::toolkitColors(UserInterfaceStyle::Dark));

    const SceneConfiguration scene = delegate.configurationForConnectingSceneSession(
        QStringLiteral("UIWindowSceneSessionRoleApplication"));
    qCDebug(lcDiagnostics) << "scene" << scene.name << "from storyboard" << scene.storyboardName;
    SceneDelegate sceneDelegate;
    auto *window = new Window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    delegate.window = window;
    sceneDelegate.window = window;
    sceneDelegate.sceneWillConnectToSession();

    ViewController *first = RootScreenFactory::makeInitialScreen();
    auto *navigation = new NavigationController(first);
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    FirstFrameProbe::install(first);
    // A window that is never painted (minimised at once, say) must not hold the rest back.
    QTimer::singleShot(2000, &application, [] { FirstFrameGate::open(); });
    window->makeKeyAndVisible();
    tellAboutSetAsideFiles();
    // A picture the desktop asked us to open (the desktop entry passes its path).
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).startsWith(QLatin1Char('-')) || !QFileInfo(arguments.at(i)).isFile())
            continue;
        if (auto *create = qobject_cast<CreateStyleViewController *>(first)) {
            MainQueue::shared().async(create, [create, path = arguments.at(i)] {
                if (auto *restore = create->findChild<CreatePictureRestore *>())
                    restore->open(path);
            });
        }
        break;
    }

    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &delegate,
        [&delegate, &sceneDelegate](Qt::ApplicationState state) {
            switch (state) {
            case Qt::ApplicationActive:
                delegate.applicationDidBecomeActive();
                sceneDelegate.sceneWillEnterForeground();
                sceneDelegate.sceneDidBecomeActive();
                break;
            case Qt::ApplicationInactive:
                sceneDelegate.sceneWillResignActive();
                break;
            case Qt::ApplicationHidden:
            case Qt::ApplicationSuspended:
                sceneDelegate.sceneDidEnterBackground();
                break;
            }
        });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, [&delegate, &sceneDelegate] {
        sceneDelegate.sceneDidDisconnect();
        delegate.applicationWillTerminate();
    });
    return QApplication::exec();
}
