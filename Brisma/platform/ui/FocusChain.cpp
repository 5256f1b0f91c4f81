/*
 * Finds and sets the keyboard focus within one area by walking Qt's focus chain.
 */
#include "platform/ui/FocusChain.h"

#include <QWidget>

bool FocusChain::takesTabFocus(const QWidget *widget, const QWidget *area)
{
    return widget && widget != area && area->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled()
        && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

QWidget *FocusChain::firstIn(QWidget *area)
{
    if (!area)
        return nullptr;
    // The chain is a ring that also runs through widgets outside the area; takesTabFocus() skips
    // those, and coming back to the area ends the walk.
    for (QWidget *widget = area->nextInFocusChain(); widget && widget != area; widget = widget->nextInFocusChain()) {
        if (takesTabFocus(widget, area))
            return widget;
    }
    return nullptr;
}

QWidget *FocusChain::focusOf(const QWidget *area)
{
    return area ? area->window()->focusWidget() : nullptr;
}

void FocusChain::moveInto(QWidget *area)
{
    if (!area)
        return;
    if (QWidget *first = firstIn(area)) {
        first->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget *focus = focusOf(area);
    // With nothing to focus here, a focus already inside the area stays.
    if (focus && !area->isAncestorOf(focus) && focus != area)
        focus->clearFocus();
}
