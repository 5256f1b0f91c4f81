/*
 * Overrides what the plain widget interface would report, so that a picture gives no text, no
 * children and no focus. The remaining state flags still come from the widget.
 */
#include "platform/ui/AccessibleDecoration.h"

AccessibleDecoration::AccessibleDecoration(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::Graphic)
{
}

QAccessibleInterface *AccessibleDecoration::child(int index) const
{
    (void)index;
    return nullptr;
}

QString AccessibleDecoration::text(QAccessible::Text t) const
{
    (void)t;
    return {};
}

QAccessible::State AccessibleDecoration::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = true;
    state.focusable = false;
    return state;
}
