#pragma once

#include <QAccessibleWidget>

// A widget that shows how far some work is (a line of text under the loader) as a progress
// bar: its value from 0 to 100 is the "accessibleProgress" property, its text what it shows.
// AccessibleMarks::markProgress gives it this interface, setProgress moves it.
class AccessibleProgress : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    static constexpr const char *valueProperty = "accessibleProgress";

    explicit AccessibleProgress(QWidget *widget);

    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 0; }
};
