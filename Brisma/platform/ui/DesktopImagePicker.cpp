/*
 * Gets a picture from a camera screen or a file dialog and passes both outcomes through one
 * wrapper around the caller's completion. Without a presenting controller or an available source,
 * present returns and the completion is never called.
 */
#include "platform/ui/DesktopImagePicker.h"

#include "platform/ui/CameraCaptureController.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/MediaPlugin.h"
#include "platform/ui/MediaPluginLoader.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/Window.h"

#include <QImageReader>
#include <QPointer>

bool DesktopImagePicker::isSourceTypeAvailable(ImagePickerSource source) const
{
    if (source == ImagePickerSource::Camera) {
        MediaPlugin *media = MediaPluginLoader::plugin();
        return media && media->hasCamera();
    }
    return true;
}

QImage DesktopImagePicker::readPicture(const QString &path)
{
    QImageReader reader(path);
    // Without this, a photo stored sideways with an orientation tag would be shown sideways.
    reader.setAutoTransform(true);
    return reader.read();
}

void DesktopImagePicker::present(
    ViewController *from, ImagePickerSource source, QObject *context, Completion completion)
{
    if (!from || !isSourceTypeAvailable(source))
        return;
    QPointer<QObject> guard(context);
    // The guard is null both when no context was given and when it has been destroyed; only the
    // second case drops the result, and this flag tells them apart.
    const bool hadContext = context != nullptr;
    auto deliver = [guard, hadContext, completion](const ImagePickerResult &result) {
        if ((hadContext && !guard) || !completion)
            return;
        completion(result);
    };
    if (source == ImagePickerSource::Camera) {
        from->present(new CameraCaptureController(deliver), true);
        return;
    }
    UiServices::fileChooser().chooseFileToOpen(
        from->hostWindow() ? static_cast<QWidget *>(from->hostWindow()) : from,
        QStringLiteral("Choose a Picture"),
        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.webp *.bmp *.gif *.tif *.tiff)"), context,
        [deliver](const std::optional<QString> &path) {
            // A dialog closed without a choice still completes, with a default result.
            if (!path) {
                deliver({});
                return;
            }
            deliver({false, readPicture(*path)});
        });
}
