#include "platform/ui/WidgetSharePresenter.h"

#include "platform/ui/ShareSheetController.h"
#include "platform/ui/Window.h"

void WidgetSharePresenter::present(const ShareRequest &request)
{
    ViewController *top = Window::topMostViewController();
    if (!top)
        return;
    top->present(new ShareSheetController(request), true);
}
