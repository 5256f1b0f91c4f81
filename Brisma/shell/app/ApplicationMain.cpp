#include "shell/app/ApplicationMain.h"

#include "FontManager.h"
#include "core/viewmodel/GenerationQueue.h"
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
#include "shell/app/DesktopCommands.h"
#include "shell/app/DesktopNotifier.h"
#include "shell/app/FirstFrameProbe.h"
#include "shell/app/JobNotice.h"
#include "shell/app/ResultNotice.h"
#include "shell/app/RootScreenFactory.h"
#include "shell/app/SceneDelegate.h"
#include "shell/app/SingleInstance.h"
#include "shell/app/WindowPlacementKeeper.h"
#include "shell/theme/AppStyle.h"
#include "shell/theme/ThemePalette.h"
#include "store/DBManager.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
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

// The pictures the desktop asked us to open (the desktop entry passes their paths), absolute.
QStringList picturesToOpen(int argc, char **argv)
{
    QStringList pictures;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1Char('-')) || !QFileInfo(argument).isFile())
            continue;
        pictures.append(QFileInfo(argument).absoluteFilePath());
    }
    return pictures;
}

void openPicture(ViewController *first, const QString &path)
{
    if (auto *create = qobject_cast<CreateStyleViewController *>(first)) {
        MainQueue::shared().async(create, [create, path] {
            if (auto *restore = create->findChild<CreatePictureRestore *>())
                restore->open(path);
        });
    }
}

void bringForward(Window *window)
{
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

int ApplicationMain::run(int argc, char **argv)
{
    QApplication::setApplicationName(QStringLiteral("Tolvane.Ai"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));
    // A window already open on this data folder takes the pictures and comes forward; this
    // launch ends there, before it loads any of the window's machinery.
    const QStringList pictures = picturesToOpen(argc, argv);
    const QString instanceName = SingleInstance::serverName(PreferencesStore::dataFolderPath());
    if (SingleInstance::handOver(instanceName, pictures))
        return 0;

    QApplication application(argc, argv);
    FirstFrameGate::hold();
    QApplication::setApplicationDisplayName(QStringLiteral("Tolvane.Ai"));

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
    WindowPlacementKeeper::install(window, PreferencesStore::standard());
    DesktopCommands::install(window);
    ResultNotice *notice = ResultNotice::install(window, new DesktopNotifier(window));
    QObject::connect(notice, &ResultNotice::bringForwardRequested, window, [window] { bringForward(window); });
    JobNotice::install(window, notice->notifier(), &GenerationQueue::shared());
    // Closing the window closes the screen under the loader too: its job goes on at the backend
    // and is fetched at the next start, rather than being cancelled with the screen.
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &GenerationQueue::shared(),
        [] { GenerationQueue::shared().releaseWatched(); });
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
    // The jobs an earlier run left unfinished: what finished meanwhile is kept as a project.
    GenerationQueue::shared().resumeUnfinished();
    if (!pictures.isEmpty())
        openPicture(first, pictures.constFirst());
    // Later launches on this data folder come here instead of opening a second window.
    SingleInstance instance(instanceName);
    if (!instance.listen())
        qCDebug(lcDiagnostics) << "single instance:" << instance.errorString();
    QObject::connect(&instance, &SingleInstance::activationRequested, window,
        [window, first = QPointer<ViewController>(first)](const QStringList &handed) {
            bringForward(window);
            for (const QString &path : handed) {
                if (first && QFileInfo(path).isFile()) {
                    openPicture(first, path);
                    break;
                }
            }
        });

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
