#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

// The push-notification service. Start-up sets its log levels, initialises it with the launch
// options and gives it the application's identifier; the welcome tour asks it for permission.
class PushNotificationSdk
{
public:
    virtual ~PushNotificationSdk() = default;
    // Levels on the service's own scale (0 none to 6 verbose).
    virtual void setLogLevel(int logLevel, int visualLogLevel) = 0;
    virtual void initialize(const QVariantMap &launchOptions) = 0;
    virtual void setAppId(const QString &appId) = 0;
    // Shows the permission request and reports whether the user accepted.
    virtual void promptForPushNotifications(std::function<void(bool accepted)> answer) = 0;
};
