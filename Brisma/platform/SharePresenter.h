#pragma once

#include "platform/ShareRequest.h"

// Opens the share sheet from the top-most screen. When there is no screen to present from,
// nothing is shown.
class SharePresenter
{
public:
    virtual ~SharePresenter() = default;
    virtual void present(const ShareRequest &request) = 0;
};
