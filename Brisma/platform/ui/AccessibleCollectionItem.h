#pragma once

#include <QAccessibleWidget>
#include <QPointer>

class AccessibleCollection;

// The widget of an item in sight, as one item of its collection: named, selected and activated
// through the collection, with the widget's own controls as its children.
class AccessibleCollectionItem : public QAccessibleWidget
{
public:
    // The localised name of the action that deletes an item.
    static QString deleteAction();

    AccessibleCollectionItem(QWidget *item, QWidget *collection);

    QAccessibleInterface *parent() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    AccessibleCollection *collection() const;
    int index() const;

    QPointer<QWidget> m_collection;
};
