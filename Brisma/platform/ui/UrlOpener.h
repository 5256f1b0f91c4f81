#pragma once

#include <QUrl>
#include <functional>

class QObject;

// Opens addresses outside the application (web pages, mail, files), and this application's own
// settings page.
class UrlOpener
{
public:
    using Completion = std::function<void(bool opened)>;

    virtual ~UrlOpener() = default;

    // Whether something on this system can open the address.
    virtual bool canOpenUrl(const QUrl &url) const = 0;
    // Opens it; the completion runs later on the main queue with whether it opened.
    virtual void open(const QUrl &url, QObject *context, Completion completion = {}) = 0;
    // The page where the user changes what this application may do (photo access).
    virtual void openApplicationSettings() = 0;
};
