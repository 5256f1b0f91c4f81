#pragma once

#include <QImage>
#include <functional>

class QObject;
class ViewController;

enum class ImagePickerSource { PhotoLibrary, Camera };

// What came back from a picker: cancelled, or picked with the picture as taken (null when the
// chosen file could not be read as a picture).
struct ImagePickerResult
{
    bool cancelled = true;
    QImage image;
};

// The system's picture pickers: the photo library and the camera. The picker closes its own
// screens before the completion runs, so the caller has nothing to dismiss.
class ImagePicker
{
public:
    using Completion = std::function<void(const ImagePickerResult &result)>;

    virtual ~ImagePicker() = default;

    virtual bool isSourceTypeAvailable(ImagePickerSource source) const = 0;
    // Opens the picker over `from`; nothing happens when the source is not available. Nothing
    // runs once `context` is gone.
    virtual void present(
        ViewController *from, ImagePickerSource source, QObject *context, Completion completion)
        = 0;
};
