#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

class QWidget;

// What a custom-drawn collection tells assistive technology about its items. Only the items in
// sight have widgets; the others are still counted, named and reachable, so that a screen reader
// hears "3 of 120" and can move to an item that is scrolled away. The collection's widget
// implements this beside QWidget and calls AccessibleCollections::track on itself and on every
// widget it shows an item in.
class AccessibleCollection
{
public:
    virtual ~AccessibleCollection() = default;

    virtual int accessibleItemCount() const = 0;
    // The widget showing the item while it is in sight, else nullptr.
    virtual QWidget *accessibleItemWidget(int index) const = 0;
    // The item a widget of this collection shows now, or -1 (a widget waiting for reuse).
    virtual int accessibleIndexOfItemWidget(const QWidget *widget) const = 0;
    // Also asked for items that are not in sight.
    virtual QString accessibleItemName(int index) const = 0;
    virtual bool isAccessibleItemSelected(int index) const
    {
        (void)index;
        return false;
    }
    // Where the item lies in the collection widget's own coordinates, even out of sight.
    virtual QRect accessibleItemRect(int index) const = 0;
    // As a tap on the item.
    virtual void activateAccessibleItem(int index) = 0;
    virtual bool canDeleteAccessibleItem(int index) const
    {
        (void)index;
        return false;
    }
    virtual void deleteAccessibleItem(int index) { (void)index; }
    // A list by default; a pager is a list of page tabs.
    virtual QAccessible::Role accessibleCollectionRole() const { return QAccessible::List; }
};
