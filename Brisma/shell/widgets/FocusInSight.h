#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QScrollArea;
class QWidget;

// Keeps the widget with the keyboard focus in sight inside a scroll area: whenever the focus
// moves to a widget of the area's content, the area scrolls just enough for the whole widget to
// show, clear of whatever floats over the area's bottom edge (a bar the screen keeps there).
class FocusInSight : public QObject
{
    Q_OBJECT

public:
    // `coveredBottom` tells how many pixels of the area's viewport, from its bottom edge up, lie
    // under floating bars right now.
    FocusInSight(QScrollArea *area, std::function<int()> coveredBottom);

    // Scrolls the area so that the widget shows whole above the covered edge (its top first when
    // it is taller than what is left).
    void bringIntoSight(QWidget *widget);

    static constexpr int margin = 12;

private:
    QPointer<QScrollArea> m_area;
    std::function<int()> m_coveredBottom;
};
