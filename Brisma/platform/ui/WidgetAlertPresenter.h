#pragma once

#include "platform/AlertPresenter.h"

// Shows alerts as AlertController screens over the top-most screen of the key window.
class WidgetAlertPresenter : public AlertPresenter
{
public:
    void present(const AlertRequest &request) override;
};
