#pragma once

#include <memory>

class DeviceInfo;
class FileChooser;
class HapticFeedback;
class ImagePicker;
class MailComposer;
class Pasteboard;
class PhotoLibrary;
class UrlOpener;

// The platform services of the widget side, chosen once at start: the real ones by default,
// doubles in tests (install one with the setter; nullptr brings the real one back).
class UiServices
{
public:
    static Pasteboard &pasteboard();
    static void setPasteboard(std::shared_ptr<Pasteboard> pasteboard);

    static FileChooser &fileChooser();
    static void setFileChooser(std::shared_ptr<FileChooser> chooser);

    static UrlOpener &urlOpener();
    static void setUrlOpener(std::shared_ptr<UrlOpener> opener);

    static PhotoLibrary &photoLibrary();
    static void setPhotoLibrary(std::shared_ptr<PhotoLibrary> library);

    static ImagePicker &imagePicker();
    static void setImagePicker(std::shared_ptr<ImagePicker> picker);

    static HapticFeedback &haptics();
    static void setHaptics(std::shared_ptr<HapticFeedback> haptics);

    static DeviceInfo &deviceInfo();
    static void setDeviceInfo(std::shared_ptr<DeviceInfo> info);

    static MailComposer &mailComposer();
    static void setMailComposer(std::shared_ptr<MailComposer> composer);

    // Installs the widget alerts, share sheet and rating request as the platform services that
    // non-widget code uses.
    static void installPlatformServices();
};
