#pragma once

#include "platform/ui/AccessibleCollectionInterface.h"

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// What a screen reader finds on a screen: the accessible tree below a widget, walked as an
// assistive technology walks it, with what is missing written down. Hidden objects and what
// they hold are left out, as they are for the screen reader.
class AccessibleTree
{
public:
    // The number of items a collection's model holds, asked of the screen rather than of the
    // accessible interface; -1 when the collection is not known to the caller.
    using ModelCount = std::function<int(QWidget *collection)>;

    struct Walk
    {
        int interactive = 0; // objects that take the focus or offer an action
        int unnamed = 0; // of those, without a name
        int items = 0; // items of collections
        int namedItems = 0;
        QStringList problems;
    };

    static Walk walk(QWidget *root, const ModelCount &modelCount)
    {
        Walk result;
        if (QAccessibleInterface *top = QAccessible::queryAccessibleInterface(root))
            visit(top, modelCount, result, 0);
        return result;
    }

    static bool isInteractive(QAccessibleInterface *object)
    {
        if (object->state().focusable)
            return true;
        QAccessibleActionInterface *actions = object->actionInterface();
        if (!actions)
            return false;
        QStringList names = actions->actionNames();
        names.removeAll(QAccessibleActionInterface::setFocusAction());
        return !names.isEmpty();
    }

    static bool isItemRole(QAccessible::Role role)
    {
        return role == QAccessible::ListItem || role == QAccessible::PageTab || role == QAccessible::Cell;
    }

    static QString describe(QAccessibleInterface *object)
    {
        const QObject *source = object->object();
        if (!source) {
            QAccessibleInterface *parent = object->parent();
            return QStringLiteral("item %1 of %2").arg(parent ? parent->indexOfChild(object) : -1).arg(
                parent ? describe(parent) : QStringLiteral("?"));
        }
        return QStringLiteral("%1 \"%2\" (role %3)")
            .arg(QString::fromLatin1(source->metaObject()->className()), source->objectName())
            .arg(int(object->role()), 0, 16);
    }

private:
    static void visit(QAccessibleInterface *object, const ModelCount &modelCount, Walk &result, int depth)
    {
        if (!object || !object->isValid() || depth > 80)
            return;
        const QAccessible::State state = object->state();
        if (state.invisible)
            return;
        const QString name = object->text(QAccessible::Name).trimmed();
        if (isInteractive(object)) {
            ++result.interactive;
            if (name.isEmpty()) {
                ++result.unnamed;
                result.problems.append(describe(object) + QStringLiteral(" can be used but has no name"));
            }
        }
        const int count = object->childCount();
        if (auto *collection = dynamic_cast<AccessibleCollectionInterface *>(object)) {
            auto *widget = qobject_cast<QWidget *>(collection->object());
            int items = 0;
            for (int index = 0; index < count; ++index) {
                QAccessibleInterface *child = collection->child(index);
                if (!child || !isItemRole(child->role()))
                    continue;
                ++items;
                ++result.items;
                if (child->text(QAccessible::Name).trimmed().isEmpty())
                    result.problems.append(describe(child) + QStringLiteral(" is an item without a name"));
                else
                    ++result.namedItems;
                if (collection->indexOfChild(child) != index)
                    result.problems.append(describe(child) + QStringLiteral(" does not know its place"));
            }
            const int expected = modelCount(widget);
            if (expected < 0)
                result.problems.append(describe(object) + QStringLiteral(" is a collection of unknown model"));
            else if (expected != items)
                result.problems.append(QStringLiteral("%1 shows %2 items, its model holds %3")
                                           .arg(describe(object))
                                           .arg(items)
                                           .arg(expected));
        }
        for (int index = 0; index < count; ++index)
            visit(object->child(index), modelCount, result, depth + 1);
    }
};
