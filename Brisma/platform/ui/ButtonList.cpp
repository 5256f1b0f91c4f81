/*
 * Presents a set of buttons to assistive technology as one list. The buttons are held by weak
 * pointers, and the accessible queries answer from the living ones, so an index counts living
 * buttons in the order they were added. Adding a button marks it as an item and announces the
 * changed list.
 */
#include "platform/ui/ButtonList.h"

#include "platform/ui/AccessibleCollectionEvents.h"
#include "platform/ui/AccessibleMarks.h"
#include "platform/ui/AccessibleText.h"

#include <QAbstractButton>

ButtonList::ButtonList(QWidget *parent)
    : QWidget(parent)
{
    AccessibleMarks::markCollection(this);
}

void ButtonList::addButton(QAbstractButton *button)
{
    AccessibleMarks::markItem(button, this);
    // Drops entries whose button has been destroyed, so the list does not grow with dead pointers.
    m_buttons.removeAll(nullptr);
    m_buttons.append(button);
    AccessibleCollectionEvents::itemsReset(this);
}

QList<QAbstractButton *> ButtonList::buttons() const
{
    QList<QAbstractButton *> alive;
    for (const QPointer<QAbstractButton> &button : m_buttons) {
        if (button)
            alive.append(button);
    }
    return alive;
}

int ButtonList::accessibleItemCount() const
{
    return int(buttons().size());
}

QWidget *ButtonList::accessibleItemWidget(int index) const
{
    // An index out of range yields null here, as QList::value returns a default value.
    return buttons().value(index);
}

int ButtonList::accessibleIndexOfItemWidget(const QWidget *widget) const
{
    const QList<QAbstractButton *> all = buttons();
    for (int index = 0; index < all.size(); ++index) {
        if (all.at(index) == widget)
            return index;
    }
    return -1;
}

QString ButtonList::accessibleItemName(int index) const
{
    QAbstractButton *button = buttons().value(index);
    if (!button)
        return {};
    if (!button->accessibleName().isEmpty())
        return button->accessibleName();
    // The explicit accessible name wins, then the button's own text, and the general text lookup
    // serves buttons with neither.
    return button->text().isEmpty() ? AccessibleText::of(button) : button->text();
}

QRect ButtonList::accessibleItemRect(int index) const
{
    QAbstractButton *button = buttons().value(index);
    return button ? QRect(button->mapTo(this, QPoint(0, 0)), button->size()) : QRect();
}

void ButtonList::activateAccessibleItem(int index)
{
    // A disabled button ignores activation, as it ignores the mouse.
    if (QAbstractButton *button = buttons().value(index); button && button->isEnabled())
        button->click();
}
