#pragma once

class QAbstractButton;

// What a create bar asks of the screen that shows it: open the number-of-images picker at
// the tapped button, or start a generation.
class CreateWithImageDelegate
{
public:
    virtual ~CreateWithImageDelegate() = default;

    // The sender is the tapped number-of-images button; the picker is anchored at it.
    virtual void didOptionImageCountSelectionViewPopUp(QAbstractButton *sender) = 0;
    virtual void willCreateImageAction(QAbstractButton *sender) = 0;
};
