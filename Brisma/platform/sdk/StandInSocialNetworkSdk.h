#pragma once

#include "platform/sdk/SocialNetworkSdk.h"

// Receives the launch and activation events; no link belongs to it.
class StandInSocialNetworkSdk : public SocialNetworkSdk
{
public:
    void applicationDidFinishLaunching(const QVariantMap &launchOptions) override;
    bool openUrl(const QUrl &url, const QVariantMap &options) override;
    void activateApp() override;
};
