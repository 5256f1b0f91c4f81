#pragma once

#include "platform/ui/ViewController.h"

class PopoverPresentationController;

// Told when the user dismisses a presented screen by hand (a tap outside a popover). Dismissals
// made in code are not reported, as on the phone. Every requirement is optional.
class AdaptivePresentationControllerDelegate
{
public:
    virtual ~AdaptivePresentationControllerDelegate() = default;

    // The style a popover takes on a phone-sized window. Without an answer of None (keep the
    // popover) it becomes a page sheet.
    virtual ViewController::ModalPresentationStyle adaptivePresentationStyle(
        PopoverPresentationController *controller)
    {
        Q_UNUSED(controller);
        return ViewController::ModalPresentationStyle::PageSheet;
    }
    virtual bool presentationControllerShouldDismiss(PopoverPresentationController *controller)
    {
        Q_UNUSED(controller);
        return true;
    }
    virtual void presentationControllerWillDismiss(PopoverPresentationController *controller)
    {
        Q_UNUSED(controller);
    }
    virtual void presentationControllerDidDismiss(PopoverPresentationController *controller)
    {
        Q_UNUSED(controller);
    }
};
