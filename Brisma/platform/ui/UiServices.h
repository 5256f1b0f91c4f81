#pragma once

#include <memory>

class FileChooser;
class Pasteboard;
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

    // Installs the widget alerts, share sheet and rating request as the platform services that
    // non-widget code uses.
    static void installPlatformServices();
};
