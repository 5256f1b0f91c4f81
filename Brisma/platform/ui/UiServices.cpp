/*
 * Keeps one shared instance of each widget-side service and hands it out by reference. Every
 * getter and setter goes through slot(), which makes the real service when its slot is empty, so
 * the getters have something to return without any set-up at start. Setters replace the content of
 * the same slot through install(). The alerts, share sheet, review requester and colour scheme
 * take another path: installPlatformServices() hands them to PlatformServices.
 */
#include "platform/ui/UiServices.h"

#include "platform/PlatformServices.h"
#include "platform/PortalColorScheme.h"
#include "platform/ui/ApplicationSettingsController.h"
#include "platform/ui/ClipboardPasteboard.h"
#include "platform/ui/DesktopImagePicker.h"
#include "platform/ui/DesktopUrlOpener.h"
#include "platform/ui/DialogFileChooser.h"
#include "platform/ui/PicturesPhotoLibrary.h"
#include "platform/ui/SilentHapticFeedback.h"
#include "platform/ui/SmtpMailComposer.h"
#include "platform/ui/SystemDeviceInfo.h"
#include "platform/ui/WidgetAlertPresenter.h"
#include "platform/ui/WidgetReviewRequester.h"
#include "platform/ui/WidgetSharePresenter.h"
#include "platform/ui/Window.h"

namespace {

// Specialise this for a service that needs wiring after construction. A specialisation must be
// declared before the first use that would instantiate the general form.
template<typename Real> std::shared_ptr<Real> makeReal()
{
    return std::make_shared<Real>();
}

// The desktop's "settings" for this application: its own page, over the top-most screen.
template<> std::shared_ptr<DesktopUrlOpener> makeReal<DesktopUrlOpener>()
{
    auto opener = std::make_shared<DesktopUrlOpener>();
    opener->setSettingsPresenter([] {
        // With no screen to present over, the request does nothing.
        ViewController *top = Window::topMostViewController();
        if (!top)
            return;
        // Looked up again on each call, not captured once, because the photo library may be
        // replaced while the page is open. The cast gives null when the installed library is not
        // the real one.
        const auto library = [] { return dynamic_cast<PicturesPhotoLibrary *>(&UiServices::photoLibrary()); };
        top->present(new ApplicationSettingsController(
                         [library] {
                             // Any other library still answers through the common interface.
                             auto *pictures = library();
                             return pictures ? pictures->authorizationStatus()
                                             : UiServices::photoLibrary().authorizationStatus();
                         },
                         [library](PhotoAuthorizationStatus status) {
                             // Setting the status goes through the real library's type, so with
                             // another one installed the user's choice is ignored.
                             if (auto *pictures = library())
                                 pictures->setAuthorizationStatus(status);
                         }),
            true);
    });
    return opener;
}

// Each pair of template arguments has its own static, so a getter and its setter must name the
// same two types; otherwise the setter would fill a slot that the getter does not read.
template<typename Service, typename Real> std::shared_ptr<Service> &slot()
{
    static std::shared_ptr<Service> service;
    if (!service)
        service = makeReal<Real>();
    // Returned by reference so that install() can assign to the slot itself.
    return service;
}

// Replacing a service drops the slot's share of the old one, so a reference taken from a getter
// earlier may dangle afterwards. Null makes a fresh real service, without the state of any earlier
// one.
template<typename Service, typename Real> void install(std::shared_ptr<Service> service)
{
    slot<Service, Real>() = service ? std::move(service) : makeReal<Real>();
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

PhotoLibrary &UiServices::photoLibrary()
{
    return *slot<PhotoLibrary, PicturesPhotoLibrary>();
}

void UiServices::setPhotoLibrary(std::shared_ptr<PhotoLibrary> library)
{
    install<PhotoLibrary, PicturesPhotoLibrary>(std::move(library));
}

ImagePicker &UiServices::imagePicker()
{
    return *slot<ImagePicker, DesktopImagePicker>();
}

void UiServices::setImagePicker(std::shared_ptr<ImagePicker> picker)
{
    install<ImagePicker, DesktopImagePicker>(std::move(picker));
}

HapticFeedback &UiServices::haptics()
{
    return *slot<HapticFeedback, SilentHapticFeedback>();
}

void UiServices::setHaptics(std::shared_ptr<HapticFeedback> haptics)
{
    install<HapticFeedback, SilentHapticFeedback>(std::move(haptics));
}

DeviceInfo &UiServices::deviceInfo()
{
    return *slot<DeviceInfo, SystemDeviceInfo>();
}

void UiServices::setDeviceInfo(std::shared_ptr<DeviceInfo> info)
{
    install<DeviceInfo, SystemDeviceInfo>(std::move(info));
}

MailComposer &UiServices::mailComposer()
{
    return *slot<MailComposer, SmtpMailComposer>();
}

void UiServices::setMailComposer(std::shared_ptr<MailComposer> composer)
{
    install<MailComposer, SmtpMailComposer>(std::move(composer));
}

// Unlike the slots above, these are made at once, and a second call makes new ones.
void UiServices::installPlatformServices()
{
    PlatformServices::setAlerts(std::make_shared<WidgetAlertPresenter>());
    PlatformServices::setShareSheet(std::make_shared<WidgetSharePresenter>());
    PlatformServices::setReviewRequester(std::make_shared<WidgetReviewRequester>());
    PlatformServices::setDesktopColorScheme(std::make_shared<PortalColorScheme>());
}
