/*
 * Watches the window for result screens and asks for a notification when one turns up while the
 * window is inactive. A new result screen comes through screenPresented(), which also subscribes
 * to it, so that a later result on the same screen comes through resultReplaced(); both end in
 * announce(). A click on the notification returns as bringForwardRequested().
 */
#include "shell/app/ResultNotice.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "screens/library/SaveShareMediaViewController.h"
#include "shell/app/DesktopNotifier.h"

ResultNotice *ResultNotice::install(Window *window, DesktopNotifier *notifier)
{
    return new ResultNotice(window, notifier);
}

ResultNotice::ResultNotice(Window *window, DesktopNotifier *notifier)
    : QObject(window)
    , m_window(window)
    , m_notifier(notifier)
{
    connect(window, &Window::screenPresented, this, &ResultNotice::screenPresented);
    connect(notifier, &DesktopNotifier::activated, this, &ResultNotice::bringForwardRequested);
}

SaveShareMediaViewController *ResultNotice::resultScreenOf(ViewController *presented)
{
    // A navigation stack counts as the screen on its top. Null or another kind of screen gives
    // null.
    auto *stack = qobject_cast<NavigationController *>(presented);
    ViewController *shown = stack ? stack->topViewController() : presented;
    return qobject_cast<SaveShareMediaViewController *>(shown);
}

bool ResultNotice::isUnseenResult(const Window *window, ViewController *presented)
{
    if (!window || window->isActiveWindow())
        return false;
    return resultScreenOf(presented) != nullptr;
}

void ResultNotice::screenPresented(ViewController *presented)
{
    // The same screen can be presented again; the unique connection below keeps one replacement
    // from being announced twice.
    SaveShareMediaViewController *result = resultScreenOf(presented);
    if (!result)
        return;
    // Whether or not the user saw this one, the next result may come while they are elsewhere.
    connect(result, &SaveShareMediaViewController::resultReplaced, this, &ResultNotice::resultReplaced,
        Qt::UniqueConnection);
    if (isUnseenResult(m_window, presented))
        announce();
}

void ResultNotice::resultReplaced()
{
    if (m_window && !m_window->isActiveWindow())
        announce();
}

void ResultNotice::announce()
{
    m_notifier->notify(
        tr("Your pictures are ready"), tr("Click to see what Tolvane.Ai made of your prompt."));
}
