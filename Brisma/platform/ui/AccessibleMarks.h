#pragma once

#include <QAccessible>
#include <optional>

class QWidget;

// Marks that decide which accessible interface a widget gets. They take effect on the first
// time anything asks for the widget's interface, and Qt asks on any accessibility event (a new
// accessible name is one), so they are set as the widget is made, before its name.
class AccessibleMarks
{
public:
    // A widget that implements AccessibleCollection: a list of its items.
    static void markCollection(QWidget *collection);
    // A widget that shows one item of `collection`: a list item named by the collection.
    static void markItem(QWidget *item, QWidget *collection);
    // An on/off switch drawn by hand: a widget with a bool "isOn" property and an invokable
    // toggle(), seen as a check box whose value is on or off.
    static void markSwitch(QWidget *widget);
    // A widget that shows how far some work is: a progress bar from 0 to 100.
    static void markProgress(QWidget *widget);
    // Moves a marked progress bar and tells assistive technology.
    static void setProgress(QWidget *widget, int percent);
    // A picture that only decorates: left out of what a screen reader presents.
    static void markDecorative(QWidget *widget);
    // A plain container that plays another part (an alert, a notification, a status line).
    static void setRole(QWidget *widget, QAccessible::Role role);

    static bool isCollection(const QWidget *widget);
    static QWidget *collectionOfItem(const QWidget *item);
    static bool isDecorative(const QWidget *widget);
    static bool isSwitch(const QWidget *widget);
    static bool isProgress(const QWidget *widget);
    static std::optional<QAccessible::Role> role(const QWidget *widget);
};
