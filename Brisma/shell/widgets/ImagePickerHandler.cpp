/*
 * Turns a request for a picture into either an open picker or an alert about missing access.
 * present() stores the screen and branches on the photo library's status, asking for permission
 * first when it is undetermined. The paths meet in openSource() and showNoAccessAlert(), which
 * both read the stored screen. The picker's result returns through handlePickerResult(), and a
 * usable image ends in imagePickedHandler.
 */
#include "shell/widgets/ImagePickerHandler.h"

#include "platform/AlertPresenter.h"
#include "platform/Diagnostics.h"
#include "platform/PlatformServices.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/ViewController.h"

namespace {

ImagePickerSource sourceFor(PickerType type)
{
    return type == PickerType::camera ? ImagePickerSource::Camera : ImagePickerSource::PhotoLibrary;
}

} // namespace

ImagePickerHandler::ImagePickerHandler(QObject *parent)
    : QObject(parent)
{
}

QString ImagePickerHandler::noAccessMessage(PickerType type)
{
    return type == PickerType::camera
        ? QStringLiteral(
            "App does not have access to your camera. To enable access, tap settings and turn on Camera")
        : QStringLiteral(
            "App does not have access to your photos. To enable access, tap settings and turn on "
            "Photo Library Access");
}

void ImagePickerHandler::present(PickerType type, ViewController *from)
{
    // Stored before anything else because later steps read the screen from here, not from a
    // parameter. It is a QPointer, so it turns null by itself if the screen is destroyed.
    currentVC = from;
    PhotoLibrary &library = UiServices::photoLibrary();
    switch (library.authorizationStatus()) {
    case PhotoAuthorizationStatus::NotDetermined:
        qCDebug(lcDiagnostics) << "Permission Not Determined";
        // The lambda keeps its own copy of type, as the answer may come after present() has
        // returned. The screen is not captured: a second present() in the meantime changes the one
        // that is used.
        library.requestAuthorization(this, [this, type](PhotoAuthorizationStatus answer) {
            if (answer == PhotoAuthorizationStatus::Authorized) {
                openSource(type);
                return;
            }
            qCDebug(lcDiagnostics) << "restriced manually";
            showNoAccessAlert(type);
        });
        break;
    case PhotoAuthorizationStatus::Restricted:
        qCDebug(lcDiagnostics) << "permission restricted";
        showNoAccessAlert(type);
        break;
    case PhotoAuthorizationStatus::Denied:
        qCDebug(lcDiagnostics) << "permission denied";
        showNoAccessAlert(type);
        break;
    case PhotoAuthorizationStatus::Authorized:
        openSource(type);
        break;
    case PhotoAuthorizationStatus::Limited:
        // Partial access: the picker is not offered.
        break;
    }
}

void ImagePickerHandler::openSource(PickerType type)
{
    ImagePicker &picker = UiServices::imagePicker();
    const ImagePickerSource source = sourceFor(type);
    // Ends without a message when the screen is gone by the time permission is answered, or when
    // the source is unavailable, as on a device with no camera.
    if (!currentVC || !picker.isSourceTypeAvailable(source))
        return;
    picker.present(
        currentVC, source, this, [this](const ImagePickerResult &result) { handlePickerResult(result); });
}

void ImagePickerHandler::handlePickerResult(const ImagePickerResult &result)
{
    // Cancelling is checked first, so a dismissed picker is not logged as a failed image.
    if (result.cancelled)
        didCancel();
    else
        didFinishPicking(result.image);
}

void ImagePickerHandler::didFinishPicking(const QImage &image)
{
    // The picker has closed itself by now; only the picture is left to hand over.
    if (image.isNull()) {
        qCDebug(lcDiagnostics) << "Something went wrong in  image";
        return;
    }
    // Calling an empty std::function throws, so a handler that was never set is skipped.
    if (imagePickedHandler)
        imagePickedHandler(image);
}

void ImagePickerHandler::didCancel() { }

void ImagePickerHandler::showNoAccessAlert(PickerType type)
{
    if (!currentVC)
        return;
    AlertRequest request;
    request.message = noAccessMessage(type);
    // The Settings callback captures nothing, so it still works if this handler is destroyed while
    // the alert is open.
    request.actions = {
        AlertAction {QStringLiteral("Cancel"), AlertAction::Style::Cancel, {}},
        AlertAction {QStringLiteral("Settings"), AlertAction::Style::Destructive,
            [] { UiServices::urlOpener().openApplicationSettings(); }},
    };
    PlatformServices::alerts().present(request);
}
