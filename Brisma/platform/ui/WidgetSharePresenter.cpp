/*
 * Gives a new share sheet the request's completion handler before presenting it; with no top-most
 * screen it returns without calling that handler.
 */
#include "platform/ui/WidgetSharePresenter.h"

#include "platform/ui/ShareSheetController.h"
#include "platform/ui/Window.h"

void WidgetSharePresenter::present(const ShareRequest &request)
{
    ViewController *top = Window::topMostViewController();
    if (!top)
        return;
    auto *sheet = new ShareSheetController(request);
    sheet->setCompletionWithItemsHandler(request.completion);
    top->present(sheet, true);
}
