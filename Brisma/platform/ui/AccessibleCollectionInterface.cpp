#include "platform/ui/AccessibleCollectionInterface.h"

#include "platform/ui/AccessibleCollection.h"
#include "platform/ui/AccessibleMarks.h"
#include "platform/ui/AccessibleOffscreenItem.h"

#include <QWidget>

AccessibleCollectionInterface::AccessibleCollectionInterface(QWidget *widget, AccessibleCollection *collection)
    : QAccessibleWidget(widget, collection->accessibleCollectionRole())
    , m_collection(collection)
{
}

AccessibleCollectionInterface::~AccessibleCollectionInterface()
{
    forgetItemsFrom(0);
}

QAccessible::Role AccessibleCollectionInterface::itemRole(QAccessible::Role collectionRole)
{
    switch (collectionRole) {
    case QAccessible::PageTabList:
        return QAccessible::PageTab;
    case QAccessible::Table:
        return QAccessible::Cell;
    default:
        return QAccessible::ListItem;
    }
}

QAccessible::Role AccessibleCollectionInterface::role() const
{
    return m_collection->accessibleCollectionRole();
}

QList<QWidget *> AccessibleCollectionInterface::otherWidgets() const
{
    // Every widget under the collection that is in sight, belongs to no item and is not laid
    // out inside another such widget: headers, an empty-state message.
    QList<QWidget *> others;
    // A queue of containers still to search; a container's children are therefore listed after the
    // widgets found beside it.
    QList<QWidget *> pending {widget()};
    while (!pending.isEmpty()) {
        QWidget *parent = pending.takeFirst();
        for (QObject *object : parent->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            // isHidden looks at the widget's own flag, so a child still counts while only an
            // ancestor is hidden.
            if (!child || child->isWindow() || child->isHidden() || AccessibleMarks::isDecorative(child))
                continue;
            // Item widgets are left out even while they wait for reuse; otherwise an item in sight
            // would be counted twice.
            if (AccessibleMarks::collectionOfItem(child) == widget())
                continue;
            // Plain containers (a scroll area's viewport and content) are looked through.
            const bool container = child->metaObject() == &QWidget::staticMetaObject
                && child->accessibleName().isEmpty();
            if (container)
                pending.append(child);
            else
                others.append(child);
        }
    }
    return others;
}

int AccessibleCollectionInterface::childCount() const
{
    // With 2 headers and 120 items this is 122: children 0 and 1 are the headers, and children 2
    // to 121 are items 0 to 119.
    return int(otherWidgets().size()) + m_collection->accessibleItemCount();
}

QAccessibleInterface *AccessibleCollectionInterface::itemInterface(int index) const
{
    if (index < 0 || index >= m_collection->accessibleItemCount())
        return nullptr;
    if (QWidget *item = m_collection->accessibleItemWidget(index))
        return QAccessible::queryAccessibleInterface(item);
    const auto known = m_offscreen.constFind(index);
    if (known != m_offscreen.cend()) {
        if (QAccessibleInterface *standIn = QAccessible::accessibleInterface(*known))
            return standIn;
    }
    auto *standIn = new AccessibleOffscreenItem(widget(), index);
    m_offscreen.insert(index, QAccessible::registerAccessibleInterface(standIn));
    return standIn;
}

QAccessibleInterface *AccessibleCollectionInterface::child(int index) const
{
    const QList<QWidget *> others = otherWidgets();
    if (index < 0)
        return nullptr;
    if (index < others.size())
        return QAccessible::queryAccessibleInterface(others.at(index));
    return itemInterface(index - int(others.size()));
}

int AccessibleCollectionInterface::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    const QList<QWidget *> others = otherWidgets();
    if (auto *standIn = dynamic_cast<const AccessibleOffscreenItem *>(child))
        return standIn->collectionWidget() == widget() ? int(others.size()) + standIn->index() : -1;
    auto *childWidget = qobject_cast<QWidget *>(child->object());
    if (!childWidget)
        return -1;
    if (const qsizetype other = others.indexOf(childWidget); other >= 0)
        return int(other);
    // A widget waiting for reuse has item index -1, which must not be added to the number of other
    // widgets.
    const int item = m_collection->accessibleIndexOfItemWidget(childWidget);
    return item >= 0 ? int(others.size()) + item : -1;
}

QAccessibleInterface *AccessibleCollectionInterface::childAt(int x, int y) const
{
    const int count = childCount();
    for (int index = 0; index < count; ++index) {
        QAccessibleInterface *candidate = child(index);
        if (candidate && !candidate->state().offscreen && !candidate->state().invisible
            && candidate->rect().contains(x, y))
            return candidate;
    }
    return nullptr;
}

void AccessibleCollectionInterface::forgetItemsFrom(int count)
{
    for (auto it = m_offscreen.begin(); it != m_offscreen.end();) {
        if (it.key() >= count) {
            QAccessible::deleteAccessibleInterface(it.value());
            // erase returns the next entry, so only the other branch advances the iterator. A
            // count of 0 drops them all.
            it = m_offscreen.erase(it);
        } else {
            ++it;
        }
    }
}
