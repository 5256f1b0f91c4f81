/*
 * Stores each mark as a dynamic property on the widget, where AccessibleFactory reads it when Qt
 * asks for an interface. The marking methods install the factory first, so it is in place before
 * the marked widget's interface is requested. The widget pointers must not be null, as they are
 * used unchecked.
 */
#include "platform/ui/AccessibleMarks.h"

#include "platform/ui/AccessibleFactory.h"
#include "platform/ui/AccessibleProgress.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {

constexpr const char *collectionKey = "_accessibleCollection";
constexpr const char *itemOfKey = "_accessibleItemOf";
constexpr const char *decorativeKey = "_accessibleDecorative";
constexpr const char *roleKey = "_accessibleRole";
constexpr const char *switchKey = "_accessibleSwitch";
constexpr const char *progressKey = "_accessibleProgressBar";

} // namespace

void AccessibleMarks::markCollection(QWidget *collection)
{
    AccessibleFactory::install();
    collection->setProperty(collectionKey, true);
}

void AccessibleMarks::markItem(QWidget *item, QWidget *collection)
{
    AccessibleFactory::install();
    // Held as a QPointer inside the variant, so an item that outlives its collection reads back
    // null and not a dangling pointer.
    item->setProperty(itemOfKey, QVariant::fromValue(QPointer<QObject>(collection)));
}

void AccessibleMarks::markSwitch(QWidget *widget)
{
    AccessibleFactory::install();
    widget->setProperty(switchKey, true);
}

bool AccessibleMarks::isSwitch(const QWidget *widget)
{
    return widget->property(switchKey).toBool();
}

void AccessibleMarks::markProgress(QWidget *widget)
{
    AccessibleFactory::install();
    widget->setProperty(progressKey, true);
    // The bar starts at 0, so a first setProgress of 0 counts as unchanged and sends no event.
    widget->setProperty(AccessibleProgress::valueProperty, 0);
}

void AccessibleMarks::setProgress(QWidget *widget, int percent)
{
    // Out-of-range values are clamped before the comparison: 130 becomes 100, and a following 150
    // sends nothing because the bar already stands at 100.
    percent = std::clamp(percent, 0, 100);
    if (widget->property(AccessibleProgress::valueProperty).toInt() == percent)
        return;
    // The value is stored before the event goes out, so a client that reads it in response gets
    // the new one.
    widget->setProperty(AccessibleProgress::valueProperty, percent);
    QAccessibleValueChangeEvent changed(widget, percent);
    QAccessible::updateAccessibility(&changed);
}

bool AccessibleMarks::isProgress(const QWidget *widget)
{
    return widget->property(progressKey).toBool();
}

void AccessibleMarks::markDecorative(QWidget *widget)
{
    AccessibleFactory::install();
    widget->setProperty(decorativeKey, true);
}

void AccessibleMarks::setRole(QWidget *widget, QAccessible::Role role)
{
    AccessibleFactory::install();
    widget->setProperty(roleKey, int(role));
}

bool AccessibleMarks::isCollection(const QWidget *widget)
{
    return widget->property(collectionKey).toBool();
}

QWidget *AccessibleMarks::collectionOfItem(const QWidget *item)
{
    const QVariant value = item->property(itemOfKey);
    // An unset property gives an invalid variant, which means the widget was never marked as an
    // item.
    if (!value.isValid())
        return nullptr;
    return qobject_cast<QWidget *>(value.value<QPointer<QObject>>().data());
}

bool AccessibleMarks::isDecorative(const QWidget *widget)
{
    return widget->property(decorativeKey).toBool();
}

std::optional<QAccessible::Role> AccessibleMarks::role(const QWidget *widget)
{
    const QVariant value = widget->property(roleKey);
    // An empty optional keeps "no role set" apart from a stored role whose number is 0, which
    // toInt alone could not do.
    if (!value.isValid())
        return std::nullopt;
    return QAccessible::Role(value.toInt());
}
