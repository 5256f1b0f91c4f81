/*
 * Translates between a hand-drawn switch and accessibility: state is read from the widget's "isOn"
 * property and actions call its "toggle" method, both by name, so no widget type is needed.
 */
#include "platform/ui/AccessibleSwitch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

AccessibleSwitch::AccessibleSwitch(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::CheckBox)
{
}

bool AccessibleSwitch::isOn() const
{
    // A missing property reads as off.
    return widget()->property("isOn").toBool();
}

QAccessibleInterface *AccessibleSwitch::child(int index) const
{
    (void)index;
    return nullptr;
}

QString AccessibleSwitch::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return isOn() ? QCoreApplication::translate("AccessibleSwitch", "on")
                      : QCoreApplication::translate("AccessibleSwitch", "off");
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleSwitch::state() const
{
    // Starts from the base state so that focus and disabled flags are kept.
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = isOn();
    return state;
}

QStringList AccessibleSwitch::actionNames() const
{
    return {toggleAction(), pressAction(), setFocusAction()};
}

void AccessibleSwitch::doAction(const QString &actionName)
{
    // A direct call bypasses the input blocking of a disabled widget, so it is checked here.
    if (!widget()->isEnabled())
        return;
    if (actionName == toggleAction() || actionName == pressAction())
        QMetaObject::invokeMethod(widget(), "toggle");
    else
        QAccessibleWidget::doAction(actionName);
}
