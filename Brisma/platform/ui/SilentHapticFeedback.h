#pragma once

#include "platform/ui/HapticFeedback.h"

// The desktop's haptics: there is no motor to drive.
class SilentHapticFeedback : public HapticFeedback
{
public:
    void impactOccurred(ImpactStyle) override { }
    void selectionChanged() override { }
    void notificationOccurred(NotificationType) override { }
};
