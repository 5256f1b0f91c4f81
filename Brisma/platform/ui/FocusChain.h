#pragma once

class QWidget;

// The keyboard's way through an area of the window (a screen, a sheet): which widgets Tab stops
// at, and where the focus goes when the area comes on top.
class FocusChain
{
public:
    // Whether Tab may stop at the widget inside the area: shown, enabled and taking Tab.
    static bool takesTabFocus(const QWidget *widget, const QWidget *area);
    // The first such widget in the focus chain, which follows the order the screen is laid out in.
    static QWidget *firstIn(QWidget *area);
    // The widget with the focus in the area's window, whether the window is active or not.
    static QWidget *focusOf(const QWidget *area);
    // Gives the focus to the first widget of the area, or takes it away when there is none, so
    // that it never rests on something hidden or covered.
    static void moveInto(QWidget *area);
};
