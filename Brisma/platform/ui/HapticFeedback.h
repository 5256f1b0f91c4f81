#pragma once

// The phone's taps and buzzes. The desktop has none, so the real one does nothing; tests install
// a recording one to see that a slider step or a selection gave feedback.
class HapticFeedback
{
public:
    enum class ImpactStyle { Light, Medium, Heavy, Soft, Rigid };
    enum class NotificationType { Success, Warning, Error };

    virtual ~HapticFeedback() = default;

    virtual void impactOccurred(ImpactStyle style) = 0;
    virtual void selectionChanged() = 0;
    virtual void notificationOccurred(NotificationType type) = 0;
};
