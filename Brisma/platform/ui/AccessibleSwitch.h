#pragma once

#include <QAccessibleWidget>

// An on/off switch drawn by hand (AccessibleMarks::markSwitch): a check box to assistive
// technology, checked while on, whose value reads "on" or "off" and whose actions turn it.
class AccessibleSwitch : public QAccessibleWidget
{
public:
    explicit AccessibleSwitch(QWidget *widget);

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int index) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    bool isOn() const;
};
