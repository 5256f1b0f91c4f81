#include "shell/app/AppDelegate.h"

#include "platform/DeploymentConfig.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/KeyboardAvoidanceManager.h"
#include "platform/sdk/OutsideSdks.h"
#include "platform/sdk/PushNotificationSdk.h"
#include "platform/sdk/SocialNetworkSdk.h"
#include "shell/theme/Theme.h"
#include "store/DBManager.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"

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

    // Every launch starts dark, whatever was chosen last time.
    Helper::setValue(static_cast<int>(Theme::dark), PreferenceKeys::selectedTheme);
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
