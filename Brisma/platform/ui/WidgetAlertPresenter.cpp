/*
 * Builds a screen from an alert request and presents it; with no screen to present over, the
 * request is dropped.
 */
#include "platform/ui/WidgetAlertPresenter.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Window.h"

void WidgetAlertPresenter::present(const AlertRequest &request)
{
    ViewController *top = Window::topMostViewController();
    if (!top)
        return;
    top->present(AlertController::fromRequest(request), true);
}
