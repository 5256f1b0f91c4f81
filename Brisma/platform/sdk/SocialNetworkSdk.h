#pragma once

#include <QUrl>
#include <QVariantMap>

// The social network's application hooks: the launch event, links opened from outside, and the
// became-active event for its app analytics.
class SocialNetworkSdk
{
public:
    virtual ~SocialNetworkSdk() = default;
    virtual void applicationDidFinishLaunching(const QVariantMap &launchOptions) = 0;
    // True when the link was the network's and it handled it.
    virtual bool openUrl(const QUrl &url, const QVariantMap &options) = 0;
    virtual void activateApp() = 0;
};
