/*
 * Answers accessibility queries for one collection item by asking the collection afresh on each
 * call, holding just a guarded widget pointer and an index. The name, rectangle, state and action
 * methods first pass through isValid(), which relies on collection() to find the owner. An item
 * whose collection is gone or has shrunk therefore gives empty answers and ignores actions.
 */
#include "platform/ui/AccessibleOffscreenItem.h"

#include "platform/ui/AccessibleCollection.h"
#include "platform/ui/AccessibleCollectionInterface.h"
#include "platform/ui/AccessibleCollectionItem.h"

#include <QWidget>
#include <QWindow>

AccessibleOffscreenItem::AccessibleOffscreenItem(QWidget *collection, int index)
    : m_collection(collection)
    , m_index(index)
{
}

AccessibleCollection *AccessibleOffscreenItem::collection() const
{
    // The widget and the collection interface are unrelated types here, so a dynamic_cast crosses
    // between them. It yields null for a widget that does not implement AccessibleCollection, and
    // the QPointer is null once the widget is destroyed.
    return m_collection ? dynamic_cast<AccessibleCollection *>(m_collection.data()) : nullptr;
}

bool AccessibleOffscreenItem::isValid() const
{
    AccessibleCollection *owner = collection();
    // The count is read live: index 4 is valid among 5 items and becomes invalid when one is
    // removed.
    return owner && m_index < owner->accessibleItemCount();
}

QWindow *AccessibleOffscreenItem::window() const
{
    return m_collection ? m_collection->window()->windowHandle() : nullptr;
}

QAccessibleInterface *AccessibleOffscreenItem::childAt(int x, int y) const
{
    (void)x;
    (void)y;
    return nullptr;
}

QAccessibleInterface *AccessibleOffscreenItem::parent() const
{
    return m_collection ? QAccessible::queryAccessibleInterface(m_collection.data()) : nullptr;
}

QAccessibleInterface *AccessibleOffscreenItem::child(int index) const
{
    (void)index;
    return nullptr;
}

int AccessibleOffscreenItem::indexOfChild(const QAccessibleInterface *child) const
{
    (void)child;
    return -1;
}

QString AccessibleOffscreenItem::text(QAccessible::Text t) const
{
    // Just the name is offered; other kinds of text come back empty.
    if (t != QAccessible::Name || !isValid())
        return {};
    return collection()->accessibleItemName(m_index);
}

void AccessibleOffscreenItem::setText(QAccessible::Text t, const QString &text)
{
    (void)t;
    (void)text;
}

QRect AccessibleOffscreenItem::rect() const
{
    if (!isValid())
        return {};
    const QRect local = collection()->accessibleItemRect(m_index);
    // The collection's rectangle is local to its widget, while accessibility wants screen
    // coordinates. With the widget at (100, 200), a local top left of (0, -40) becomes (100, 160),
    // and the size is unchanged.
    return QRect(m_collection->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role AccessibleOffscreenItem::role() const
{
    AccessibleCollection *owner = collection();
    // Works without a valid index, since the role depends on the collection alone; ListItem is the
    // fallback when that is gone.
    return owner ? AccessibleCollectionInterface::itemRole(owner->accessibleCollectionRole()) : QAccessible::ListItem;
}

QAccessible::State AccessibleOffscreenItem::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invisible = true;
        return state;
    }
    state.offscreen = true;
    state.selectable = true;
    state.focusable = true;
    state.selected = collection()->isAccessibleItemSelected(m_index);
    return state;
}

void *AccessibleOffscreenItem::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the action interface is a second base at its own address, and a void
    // pointer to the whole object would be misread by the caller.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
}

QStringList AccessibleOffscreenItem::actionNames() const
{
    if (!isValid())
        return {};
    QStringList names {pressAction()};
    if (collection()->canDeleteAccessibleItem(m_index))
        names.append(AccessibleCollectionItem::deleteAction());
    return names;
}

void AccessibleOffscreenItem::doAction(const QString &actionName)
{
    if (!isValid())
        return;
    // The right to delete is asked again here, because it may have changed since actionNames()
    // listed the action.
    if (actionName == pressAction())
        collection()->activateAccessibleItem(m_index);
    else if (actionName == AccessibleCollectionItem::deleteAction() && collection()->canDeleteAccessibleItem(m_index))
        collection()->deleteAccessibleItem(m_index);
}

QStringList AccessibleOffscreenItem::keyBindingsForAction(const QString &actionName) const
{
    (void)actionName;
    return {};
}
