#pragma once

#include "platform/AlertRequest.h"

// Shows alerts from the top-most screen. When there is no screen to present from, nothing is
// shown and no handler runs.
class AlertPresenter
{
public:
    virtual ~AlertPresenter() = default;
    virtual void present(const AlertRequest &request) = 0;
};
