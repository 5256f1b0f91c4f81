/*
 * Opens web, mail and existing local file addresses through the desktop, refuses other schemes,
 * and reports the outcome through the main queue.
 */
#include "platform/ui/DesktopUrlOpener.h"

#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>

bool DesktopUrlOpener::canOpenUrl(const QUrl &url) const
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file"))
        return QFileInfo::exists(url.toLocalFile());
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return scheme == QLatin1String("mailto");
}

void DesktopUrlOpener::open(const QUrl &url, QObject *context, Completion completion)
{
    // A refused address never reaches the desktop services, and the completion gets false.
    const bool opened = canOpenUrl(url) && QDesktopServices::openUrl(url);
    MainQueue::shared().async(context ? context : QCoreApplication::instance(), [completion, opened] {
        if (completion)
            completion(opened);
    });
}

void DesktopUrlOpener::openApplicationSettings()
{
    // Does nothing until a presenter has been set.
    if (m_settingsPresenter)
        m_settingsPresenter();
}
