/*
 * Chooses a widget's accessible interface from its marks, where the first match wins: decorative,
 * progress, switch, collection, item, then a plain role. Null for an unmarked widget or a
 * non-widget object leaves the choice to Qt's other factories.
 */
#include "platform/ui/AccessibleFactory.h"

#include "platform/ui/AccessibleCollection.h"
#include "platform/ui/AccessibleCollectionInterface.h"
#include "platform/ui/AccessibleCollectionItem.h"
#include "platform/ui/AccessibleDecoration.h"
#include "platform/ui/AccessibleMarks.h"
#include "platform/ui/AccessibleProgress.h"
#include "platform/ui/AccessibleSwitch.h"

#include <QAccessibleWidget>
#include <QWidget>

void AccessibleFactory::install()
{
    // The static's initialiser runs once, so each mark can call install without registering the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleFactory::make);
        return true;
    }();
    (void)installed;
}

QAccessibleInterface *AccessibleFactory::make(const QString &className, QObject *object)
{
    (void)className;
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (AccessibleMarks::isDecorative(widget))
        return new AccessibleDecoration(widget);
    if (AccessibleMarks::isProgress(widget))
        return new AccessibleProgress(widget);
    if (AccessibleMarks::isSwitch(widget))
        return new AccessibleSwitch(widget);
    if (AccessibleMarks::isCollection(widget)) {
        // A marked widget that does not implement AccessibleCollection goes on to the checks
        // below.
        if (auto *collection = dynamic_cast<AccessibleCollection *>(widget))
            return new AccessibleCollectionInterface(widget, collection);
    }
    // Tested after the collection mark, so a collection that is itself an item of another one is
    // still presented as a list.
    if (QWidget *collection = AccessibleMarks::collectionOfItem(widget))
        return new AccessibleCollectionItem(widget, collection);
    if (const auto role = AccessibleMarks::role(widget))
        return new QAccessibleWidget(widget, *role);
    return nullptr;
}
