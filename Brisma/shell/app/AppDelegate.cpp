#include "shell/app/AppDelegate.h"

#include "platform/DeploymentConfig.h"
#include "platform/DesktopColorScheme.h"
#include "platform/PlatformServices.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/KeyboardAvoidanceManager.h"
#include "platform/sdk/OutsideSdks.h"
#include "platform/sdk/PushNotificationSdk.h"
#include "platform/sdk/SocialNetworkSdk.h"
#include "shell/theme/ThemeManager.h"
#include "store/DBManager.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"

#include <QCoreApplication>

bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap &launchOptions)
{
    OutsideSdks::keyboardManager().setEnabled(true);
    OutsideSdks::analytics().configure();
    // Before any screen loads, so every screen finds the store settled: open, or absent.
    DBManager::shared().configureLocalDB();

    PushNotificationSdk &push = OutsideSdks::push();
    push.setLogLevel(6, 0);
    push.initialize(launchOptions);
    push.setAppId(DeploymentConfig::current().pushAppId);

    OutsideSdks::socialNetwork().applicationDidFinishLaunching(launchOptions);

    // The theme the user chose stays. Until there is one, the desktop's light or dark preference
    // is followed once the desktop answers; until then, and without an answer, the start is dark.
    if (!Helper::valueForKey(PreferenceKeys::selectedTheme).isValid()) {
        PlatformServices::desktopColorScheme().read(
            QCoreApplication::instance(), [](DesktopColorScheme::Preference preference) {
                ThemeManager::setDesktopPreference(preference);
                ThemeManager::applyCurrentThemeToOpenScreens();
            });
    }
    return true;
}

SceneConfiguration AppDelegate::configurationForConnectingSceneSession(const QString &sessionRole) const
{
    return SceneConfiguration {QStringLiteral("Default Configuration"), sessionRole, QStringLiteral("Main")};
}

bool AppDelegate::openURL(const QUrl &url, const QVariantMap &options)
{
    return OutsideSdks::socialNetwork().openUrl(url, options);
}

void AppDelegate::applicationDidBecomeActive()
{
    OutsideSdks::socialNetwork().activateApp();
}

void AppDelegate::applicationWillTerminate()
{
    Helper::shared().countAppSession();
}
