#include "platform/sdk/OutsideSdks.h"

#include "platform/sdk/StandInAnalyticsSdk.h"
#include "platform/sdk/StandInKeyboardAvoidanceManager.h"
#include "platform/sdk/StandInPushNotificationSdk.h"
#include "platform/sdk/StandInSocialNetworkSdk.h"

namespace {

template<typename Service, typename StandIn> std::shared_ptr<Service> &slot()
{
    static std::shared_ptr<Service> service = std::make_shared<StandIn>();
    return service;
}

template<typename Service, typename StandIn> void install(std::shared_ptr<Service> service)
{
    slot<Service, StandIn>() = service ? std::move(service) : std::make_shared<StandIn>();
}

} // namespace

KeyboardAvoidanceManager &OutsideSdks::keyboardManager()
{
    return *slot<KeyboardAvoidanceManager, StandInKeyboardAvoidanceManager>();
}

void OutsideSdks::setKeyboardManager(std::shared_ptr<KeyboardAvoidanceManager> manager)
{
    install<KeyboardAvoidanceManager, StandInKeyboardAvoidanceManager>(std::move(manager));
}

AnalyticsSdk &OutsideSdks::analytics()
{
    return *slot<AnalyticsSdk, StandInAnalyticsSdk>();
}

void OutsideSdks::setAnalytics(std::shared_ptr<AnalyticsSdk> analytics)
{
    install<AnalyticsSdk, StandInAnalyticsSdk>(std::move(analytics));
}

PushNotificationSdk &OutsideSdks::push()
{
    return *slot<PushNotificationSdk, StandInPushNotificationSdk>();
}

void OutsideSdks::setPush(std::shared_ptr<PushNotificationSdk> push)
{
    install<PushNotificationSdk, StandInPushNotificationSdk>(std::move(push));
}

SocialNetworkSdk &OutsideSdks::socialNetwork()
{
    return *slot<SocialNetworkSdk, StandInSocialNetworkSdk>();
}

void OutsideSdks::setSocialNetwork(std::shared_ptr<SocialNetworkSdk> socialNetwork)
{
    install<SocialNetworkSdk, StandInSocialNetworkSdk>(std::move(socialNetwork));
}
