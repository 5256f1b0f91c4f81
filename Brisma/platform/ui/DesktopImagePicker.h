#pragma once

#include "platform/ui/ImagePicker.h"

// The photo library as a file dialog for pictures; the camera through Qt Multimedia, offered only
// when the machine has one.
class DesktopImagePicker : public ImagePicker
{
public:
    bool isSourceTypeAvailable(ImagePickerSource source) const override;
    void present(
        ViewController *from, ImagePickerSource source, QObject *context, Completion completion) override;

    // Reads a picked file as it was taken (turned upright by its orientation tag); null when it
    // is no picture.
    static QImage readPicture(const QString &path);
};
