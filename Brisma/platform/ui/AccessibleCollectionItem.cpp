/*
 * Presents an item's widget as one entry of its collection. The name, role, selection and actions
 * are asked from the collection at each call, using the index the widget shows at that moment,
 * because widgets are reused for other items. Without a collection or an index, it falls back to
 * plain widget answers, reports itself invisible and offers no actions.
 */
#include "platform/ui/AccessibleCollectionItem.h"

#include "platform/ui/AccessibleCollection.h"
#include "platform/ui/AccessibleCollectionInterface.h"

#include <QCoreApplication>
#include <QWidget>

QString AccessibleCollectionItem::deleteAction()
{
    return QCoreApplication::translate("AccessibleCollectionItem", "Delete");
}

AccessibleCollectionItem::AccessibleCollectionItem(QWidget *item, QWidget *collection)
    : QAccessibleWidget(item, QAccessible::ListItem)
    , m_collection(collection)
{
}

// m_collection is a QPointer, so this is null once the collection is destroyed, and also when the
// widget does not implement AccessibleCollection.
AccessibleCollection *AccessibleCollectionItem::collection() const
{
    return m_collection ? dynamic_cast<AccessibleCollection *>(m_collection.data()) : nullptr;
}

int AccessibleCollectionItem::index() const
{
    AccessibleCollection *owner = collection();
    return owner ? owner->accessibleIndexOfItemWidget(widget()) : -1;
}

QAccessibleInterface *AccessibleCollectionItem::parent() const
{
    // Naming the collection as parent skips the containers in between and matches the collection's
    // own list of children.
    if (m_collection)
        return QAccessible::queryAccessibleInterface(m_collection.data());
    return QAccessibleWidget::parent();
}

QString AccessibleCollectionItem::text(QAccessible::Text t) const
{
    const int item = index();
    // An index of 0 or more implies that collection() is not null; the other methods rely on this
    // too.
    if (t == QAccessible::Name && item >= 0)
        return collection()->accessibleItemName(item);
    return QAccessibleWidget::text(t);
}

QAccessible::Role AccessibleCollectionItem::role() const
{
    AccessibleCollection *owner = collection();
    return owner ? AccessibleCollectionInterface::itemRole(owner->accessibleCollectionRole()) : QAccessible::ListItem;
}

QAccessible::State AccessibleCollectionItem::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const int item = index();
    if (item < 0) {
        // A widget waiting for reuse shows no item.
        state.invisible = true;
        return state;
    }
    state.selectable = true;
    state.selected = collection()->isAccessibleItemSelected(item);
    // Only one item at a time is a Tab stop, but each one takes the focus from the arrows.
    state.focusable = true;
    return state;
}

QStringList AccessibleCollectionItem::actionNames() const
{
    const int item = index();
    if (item < 0)
        return {};
    // Delete is offered only for items the collection lets go, while press and focus are offered
    // for each item shown.
    QStringList names {pressAction(), setFocusAction()};
    if (collection()->canDeleteAccessibleItem(item))
        names.append(deleteAction());
    return names;
}

void AccessibleCollectionItem::doAction(const QString &actionName)
{
    const int item = index();
    if (item < 0)
        return;
    // Permission to delete is asked again here, since the answer may have changed after a client
    // read the action names.
    if (actionName == pressAction())
        collection()->activateAccessibleItem(item);
    else if (actionName == deleteAction() && collection()->canDeleteAccessibleItem(item))
        collection()->deleteAccessibleItem(item);
    else if (actionName == setFocusAction())
        widget()->setFocus(Qt::OtherFocusReason);
}
