#pragma once

#include <QString>

class QWidget;

// The words a screen reader says for a widget that shows an item: its accessible name when it
// has one, else the texts it shows, in reading order.
class AccessibleText
{
public:
    static QString of(const QWidget *widget);
};
