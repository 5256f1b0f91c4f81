/*
 * Ignores the launch and activation events and reports every link as not handled.
 */
#include "platform/sdk/StandInSocialNetworkSdk.h"

void StandInSocialNetworkSdk::applicationDidFinishLaunching(const QVariantMap &) { }

bool StandInSocialNetworkSdk::openUrl(const QUrl &, const QVariantMap &)
{
    return false;
}

void StandInSocialNetworkSdk::activateApp() { }
