#include "shell/app/JobNotice.h"

#include "core/viewmodel/QueuedGeneration.h"
#include "core/viewmodel/GenerationQueue.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/app/DesktopNotifier.h"
#include "shell/widgets/Toast.h"

#include <QLabel>
#include <algorithm>

JobNotice *JobNotice::install(Window *window, DesktopNotifier *notifier, GenerationQueue *queue)
{
    return new JobNotice(window, notifier, queue);
}

JobNotice::JobNotice(Window *window, DesktopNotifier *notifier, GenerationQueue *queue)
    : QObject(window)
    , m_window(window)
    , m_notifier(notifier)
{
    connect(queue, &GenerationQueue::jobEnded, this, &JobNotice::jobEnded);
}

void JobNotice::jobEnded(QueuedGeneration *job, bool stored)
{
    if (!stored || !m_window)
        return;
    // A few words of the prompt say which job it was.
    constexpr qsizetype shown = 40;
    const QString prompt = job->prompt().simplified();
    const QString named = prompt.size() > shown ? prompt.left(shown - 1) + QStringLiteral("…") : prompt;
    ViewController *top = Window::topMostViewController();
    QWidget *over = top ? static_cast<QWidget *>(top) : m_window.data();
    const QSize size(std::min(over->width() - 32, 320), 56);
    QRect frame(QPoint(), size);
    // Low on the screen, above the create bar: the headers and the first rows stay readable.
    frame.moveCenter(QPoint(over->width() / 2, over->height() - 110 - size.height() / 2));
    // Jobs that end together (those of an earlier run, at start) share one place: the newest notice
    // replaces the one before rather than piling up on it.
    if (m_toast)
        m_toast->deleteLater();
    m_toast = Toast::show(tr("Your pictures are ready and kept in My projects"), frame, over);
    if (!m_window->isActiveWindow())
        m_notifier->notify(tr("Your pictures are ready"),
            named.isEmpty() ? tr("They are kept in My projects.") : tr("“%1” is kept in My projects.").arg(named));
}
