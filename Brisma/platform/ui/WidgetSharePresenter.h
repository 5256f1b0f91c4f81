#pragma once

#include "platform/SharePresenter.h"

// Opens the share sheet (ShareSheetController) over the top-most screen of the key window.
class WidgetSharePresenter : public SharePresenter
{
public:
    void present(const ShareRequest &request) override;
};
