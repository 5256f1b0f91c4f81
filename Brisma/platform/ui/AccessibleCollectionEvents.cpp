/*
 * Turns changes in a collection into accessibility events. Both methods work through the
 * collection's AccessibleCollectionInterface and do nothing when the widget is null or has another
 * kind of interface.
 */
#include "platform/ui/AccessibleCollectionEvents.h"

#include "platform/ui/AccessibleCollection.h"
#include "platform/ui/AccessibleCollectionInterface.h"

#include <QAccessible>
#include <QWidget>

namespace {

AccessibleCollectionInterface *interfaceOf(QWidget *collection)
{
    return collection ? dynamic_cast<AccessibleCollectionInterface *>(QAccessible::queryAccessibleInterface(collection))
                      : nullptr;
}

} // namespace

void AccessibleCollectionEvents::itemSelected(QWidget *collection, int index)
{
    AccessibleCollectionInterface *list = interfaceOf(collection);
    if (!list)
        return;
    if (QAccessibleInterface *item = list->itemInterface(index)) {
        QAccessibleEvent selected(item, QAccessible::Selection);
        QAccessible::updateAccessibility(&selected);
    }
}

void AccessibleCollectionEvents::itemsReset(QWidget *collection)
{
    AccessibleCollectionInterface *list = interfaceOf(collection);
    auto *items = dynamic_cast<AccessibleCollection *>(collection);
    if (!list || !items)
        return;
    list->forgetItemsFrom(items->accessibleItemCount());
    QAccessibleEvent reordered(list, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}
