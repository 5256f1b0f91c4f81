#pragma once

#include <QAccessibleWidget>

// A picture that only decorates: present for the tree's sake, but invisible to a screen reader,
// nameless and without children.
class AccessibleDecoration : public QAccessibleWidget
{
public:
    explicit AccessibleDecoration(QWidget *widget);

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int index) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
};
