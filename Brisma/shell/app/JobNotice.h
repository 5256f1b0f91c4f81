#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>

class DesktopNotifier;
class QueuedGeneration;
class GenerationQueue;
class Window;

// Tells the user when a job that went on in the background has been kept as a project: a toast
// over whatever screen is up and, while the window is not the active one, a desktop notification.
class JobNotice : public QObject
{
    Q_OBJECT

public:
    static JobNotice *install(Window *window, DesktopNotifier *notifier, GenerationQueue *queue);

    // The toast shown last, while it is up.
    QLabel *lastToast() const { return m_toast; }

private:
    JobNotice(Window *window, DesktopNotifier *notifier, GenerationQueue *queue);
    void jobEnded(QueuedGeneration *job, bool stored);

    QPointer<Window> m_window;
    DesktopNotifier *m_notifier;
    QPointer<QLabel> m_toast;
};
