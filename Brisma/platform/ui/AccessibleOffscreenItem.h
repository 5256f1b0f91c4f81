/*
 * Declares a childless accessibility interface that stands for a position in a collection, not for
 * a QObject, so object() is null and parent() leads back to the collection widget.
 */
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class AccessibleCollection;
class QWidget;

// An item of a collection that is out of sight and has no widget: named, placed and activated
// through the collection all the same.
class AccessibleOffscreenItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    AccessibleOffscreenItem(QWidget *collection, int index);

    // Null once the collection widget has been destroyed.
    QWidget *collectionWidget() const { return m_collection; }
    int index() const { return m_index; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    // Gives out the action interface, through which the three action methods below are reached.
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    AccessibleCollection *collection() const;

    // Guarded because assistive technology may keep this interface after the widget is deleted.
    QPointer<QWidget> m_collection;
    // A position, not an identity: after an insertion or removal it may denote another item.
    int m_index;
};
