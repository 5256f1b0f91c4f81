#pragma once

#include <QAccessibleWidget>
#include <QHash>

class AccessibleCollection;

// A custom-drawn collection as assistive technology sees it: a list whose children are all of
// its items, in order, whether in sight or not. Items in sight are their widgets' interfaces;
// the others stand in (AccessibleOffscreenItem) until they scroll in. Other widgets the
// collection shows (section headers, an empty-state message) come before the items.
class AccessibleCollectionInterface : public QAccessibleWidget
{
public:
    AccessibleCollectionInterface(QWidget *widget, AccessibleCollection *collection);
    ~AccessibleCollectionInterface() override;

    // The role of an item in a collection of this role.
    static QAccessible::Role itemRole(QAccessible::Role collectionRole);

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    // The item's interface: its widget's while in sight, else its stand-in.
    QAccessibleInterface *itemInterface(int index) const;
    // Drops the stand-ins of items the collection no longer has.
    void forgetItemsFrom(int count);

private:
    QList<QWidget *> otherWidgets() const;

    AccessibleCollection *m_collection;
    mutable QHash<int, QAccessible::Id> m_offscreen;
};
