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
    connect(window, &Window::screenPresented, this, [this](ViewController *presented) {
        if (m_window && isUnseenResult(m_window, presented))
            m_notifier->notify(tr("Your pictures are ready"), tr("Click to see what Tolvane.Ai made of your prompt."));
    });
    connect(notifier, &DesktopNotifier::activated, this, &ResultNotice::bringForwardRequested);
}

bool ResultNotice::isUnseenResult(const Window *window, ViewController *presented)
{
    if (!window || window->isActiveWindow())
        return false;
    auto *stack = qobject_cast<NavigationController *>(presented);
    ViewController *shown = stack ? stack->topViewController() : presented;
    return qobject_cast<SaveShareMediaViewController *>(shown) != nullptr;
}
