#pragma once

#include "platform/sdk/PushNotificationSdk.h"

// Notes its set-up in the development log and asks its permission question with an in-app alert.
class StandInPushNotificationSdk : public PushNotificationSdk
{
public:
    void setLogLevel(int logLevel, int visualLogLevel) override;
    void initialize(const QVariantMap &launchOptions) override;
    void setAppId(const QString &appId) override;
    void promptForPushNotifications(std::function<void(bool accepted)> answer) override;
};
