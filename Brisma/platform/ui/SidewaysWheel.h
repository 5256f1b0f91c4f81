#pragma once

class QScrollBar;
class QWheelEvent;

// A row that scrolls only sideways under a desktop mouse: a plain wheel, which turns vertically,
// moves the row sideways. At either end the wheel is left to the page around the row.
class SidewaysWheel
{
public:
    // Scrolls `bar` by the wheel's turn; whether it moved (the event is accepted if so).
    static bool scroll(QScrollBar *bar, QWheelEvent *event);
    // The wheel's turn along the row: its sideways part, else its vertical part; positive
    // towards the start. Zero for no turn.
    static double turn(const QWheelEvent *event);
};
