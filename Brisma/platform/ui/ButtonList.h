#pragma once

#include "platform/ui/AccessibleCollection.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;

// A column of buttons that offers one choice among several (an engine, a sampler): to assistive
// technology a list whose items are the buttons, in the order added, the one in force selected.
class ButtonList : public QWidget, public AccessibleCollection
{
    Q_OBJECT

public:
    explicit ButtonList(QWidget *parent = nullptr);

    // Makes a button, freshly made with this list as its parent, the next item. It is added before
    // anything else is set on it, since the first accessibility event fixes its interface.
    void addButton(QAbstractButton *button);
    // The item in force, or -1.
    void setChosen(int index) { m_chosen = index; }

    int accessibleItemCount() const override;
    QWidget *accessibleItemWidget(int index) const override;
    int accessibleIndexOfItemWidget(const QWidget *widget) const override;
    QString accessibleItemName(int index) const override;
    bool isAccessibleItemSelected(int index) const override { return index == m_chosen; }
    QRect accessibleItemRect(int index) const override;
    void activateAccessibleItem(int index) override;

private:
    QList<QAbstractButton *> buttons() const;

    QList<QPointer<QAbstractButton>> m_buttons;
    int m_chosen = -1;
};
