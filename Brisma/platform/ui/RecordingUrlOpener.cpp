/*
 * Records an address only if it may be opened, and reports that outcome later on the main queue,
 * whether it opened or not.
 */
#include "platform/ui/RecordingUrlOpener.h"

#include "platform/MainQueue.h"

#include <QCoreApplication>

void RecordingUrlOpener::open(const QUrl &url, QObject *context, Completion completion)
{
    const bool opened = canOpenUrl(url);
    if (opened)
        m_opened.append(url);
    MainQueue::shared().async(context ? context : QCoreApplication::instance(), [completion, opened] {
        if (completion)
            completion(opened);
    });
}
