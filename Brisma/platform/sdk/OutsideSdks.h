#pragma once

#include <memory>

class AnalyticsSdk;
class KeyboardAvoidanceManager;
class PushNotificationSdk;
class SocialNetworkSdk;

// The outside components the application starts at launch. Each is a small stand-in on this
// platform until a real one is installed; tests install recording doubles.
class OutsideSdks
{
public:
    static KeyboardAvoidanceManager &keyboardManager();
    static void setKeyboardManager(std::shared_ptr<KeyboardAvoidanceManager> manager);

    static AnalyticsSdk &analytics();
    static void setAnalytics(std::shared_ptr<AnalyticsSdk> analytics);

    static PushNotificationSdk &push();
    static void setPush(std::shared_ptr<PushNotificationSdk> push);

    static SocialNetworkSdk &socialNetwork();
    static void setSocialNetwork(std::shared_ptr<SocialNetworkSdk> socialNetwork);
};
