/*
 * Reads progress from the widget's dynamic properties at each query, so no copy here can go stale.
 */
#include "platform/ui/AccessibleProgress.h"

#include <QWidget>

AccessibleProgress::AccessibleProgress(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::ProgressBar)
{
}

QString AccessibleProgress::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value) {
        const QString shown = widget()->property("text").toString();
        // The widget's own text wins; without one, a value of 40 reads "40%".
        return shown.isEmpty() ? QStringLiteral("%1%").arg(currentValue().toInt()) : shown;
    }
    return QAccessibleWidget::text(t);
}

void *AccessibleProgress::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant AccessibleProgress::currentValue() const
{
    // A property that was not set converts to 0, the minimum.
    return widget()->property(valueProperty).toInt();
}

void AccessibleProgress::setCurrentValue(const QVariant &value)
{
    (void)value; // read only: the work moves it
}
