#include "platform/sdk/StandInPushNotificationSdk.h"

#include "platform/Diagnostics.h"


void StandInPushNotificationSdk::setLogLevel(int logLevel, int visualLogLevel)
{
    qCDebug(lcDiagnostics) << "push log levels" << logLevel << visualLogLevel;
}

void StandInPushNotificationSdk::initialize(const QVariantMap &launchOptions)
{
    qCDebug(lcDiagnostics) << "push initialised with" << launchOptions.size() << "launch options";
}

void StandInPushNotificationSdk::setAppId(const QString &appId)
{
    // The identifier is not secret, but it says nothing useful in the log either.
    qCDebug(lcDiagnostics) << "push application identifier set:" << !appId.isEmpty();
}

void StandInPushNotificationSdk::promptForPushNotifications(std::function<void(bool accepted)> answer)
{
    // A desktop shows an application's notifications without asking the user first.
    if (answer)
        answer(true);
}
