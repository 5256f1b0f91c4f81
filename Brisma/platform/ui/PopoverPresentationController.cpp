/*
 * Makes the presented screen the parent, so these settings go with it.
 */
#include "platform/ui/PopoverPresentationController.h"

#include "platform/ui/ViewController.h"

PopoverPresentationController::PopoverPresentationController(ViewController *presented)
    : QObject(presented)
    , m_presented(presented)
{
}
