/*
 * Keeps one replaceable implementation for each service. A getter and its setter reach the same
 * static pointer by calling slot() with the same two type arguments. A slot starts with a silent
 * implementation and returns to a silent one when null is installed, so the getters can
 * dereference it unchecked.
 */
#include "platform/PlatformServices.h"

#include "platform/AlertPresenter.h"
#include "platform/DesktopColorScheme.h"
#include "platform/ReviewRequester.h"
#include "platform/SharePresenter.h"

namespace {

class SilentAlertPresenter : public AlertPresenter
{
public:
    void present(const AlertRequest &) override { }
};

class SilentSharePresenter : public SharePresenter
{
public:
    void present(const ShareRequest &) override { }
};

class SilentReviewRequester : public ReviewRequester
{
public:
    void requestReview() override { }
};

class SilentColorScheme : public DesktopColorScheme
{
public:
    // The answer arrives through the context's event loop, after read() has returned, and is
    // dropped if the context is destroyed first.
    void read(QObject *context, Answer answer) override
    {
        QMetaObject::invokeMethod(
            context, [answer] { answer(Preference::none); }, Qt::QueuedConnection);
    }
};

// Each pair of type arguments has its own static, so naming another Silent for the same Service
// would reach a different slot.
template<typename Service, typename Silent> std::shared_ptr<Service> &slot()
{
    static std::shared_ptr<Service> service = std::make_shared<Silent>();
    return service;
}

template<typename Service, typename Silent> void install(std::shared_ptr<Service> service)
{
    // The replaced service is destroyed here unless someone else shares it; references handed out
    // by the getters do not keep it alive.
    slot<Service, Silent>() = service ? std::move(service) : std::make_shared<Silent>();
}

} // namespace

AlertPresenter &PlatformServices::alerts()
{
    return *slot<AlertPresenter, SilentAlertPresenter>();
}

void PlatformServices::setAlerts(std::shared_ptr<AlertPresenter> presenter)
{
    install<AlertPresenter, SilentAlertPresenter>(std::move(presenter));
}

SharePresenter &PlatformServices::shareSheet()
{
    return *slot<SharePresenter, SilentSharePresenter>();
}

void PlatformServices::setShareSheet(std::shared_ptr<SharePresenter> presenter)
{
    install<SharePresenter, SilentSharePresenter>(std::move(presenter));
}

DesktopColorScheme &PlatformServices::desktopColorScheme()
{
    return *slot<DesktopColorScheme, SilentColorScheme>();
}

void PlatformServices::setDesktopColorScheme(std::shared_ptr<DesktopColorScheme> scheme)
{
    install<DesktopColorScheme, SilentColorScheme>(std::move(scheme));
}

ReviewRequester &PlatformServices::reviewRequester()
{
    return *slot<ReviewRequester, SilentReviewRequester>();
}

void PlatformServices::setReviewRequester(std::shared_ptr<ReviewRequester> requester)
{
    install<ReviewRequester, SilentReviewRequester>(std::move(requester));
}
