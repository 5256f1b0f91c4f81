#include "platform/ui/UiServices.h"

#include "platform/PlatformServices.h"
#include "platform/ui/ClipboardPasteboard.h"
#include "platform/ui/DesktopUrlOpener.h"
#include "platform/ui/DialogFileChooser.h"
#include "platform/ui/WidgetAlertPresenter.h"
#include "platform/ui/WidgetSharePresenter.h"

namespace {

template<typename Service, typename Real> std::shared_ptr<Service> &slot()
{
    static std::shared_ptr<Service> service;
    if (!service)
        service = std::make_shared<Real>();
    return service;
}

template<typename Service, typename Real> void install(std::shared_ptr<Service> service)
{
    slot<Service, Real>() = service ? std::move(service) : std::make_shared<Real>();
}

} // namespace

Pasteboard &UiServices::pasteboard()
{
    return *slot<Pasteboard, ClipboardPasteboard>();
}

void UiServices::setPasteboard(std::shared_ptr<Pasteboard> pasteboard)
{
    install<Pasteboard, ClipboardPasteboard>(std::move(pasteboard));
}

FileChooser &UiServices::fileChooser()
{
    return *slot<FileChooser, DialogFileChooser>();
}

void UiServices::setFileChooser(std::shared_ptr<FileChooser> chooser)
{
    install<FileChooser, DialogFileChooser>(std::move(chooser));
}

UrlOpener &UiServices::urlOpener()
{
    return *slot<UrlOpener, DesktopUrlOpener>();
}

void UiServices::setUrlOpener(std::shared_ptr<UrlOpener> opener)
{
    install<UrlOpener, DesktopUrlOpener>(std::move(opener));
}

void UiServices::installPlatformServices()
{
    PlatformServices::setAlerts(std::make_shared<WidgetAlertPresenter>());
    PlatformServices::setShareSheet(std::make_shared<WidgetSharePresenter>());
}
