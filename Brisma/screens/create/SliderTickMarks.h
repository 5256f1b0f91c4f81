#pragma once

#include <QList>
#include <QPointF>

class QWidget;

// The small dots drawn on a slider's track to show where its whole steps are: 4 × 4 points in
// "appBlueColor" with corner radius 2. They are child views of the slider carrying the view tag
// 1111111, so that a later layout pass replaces them instead of adding more.
class SliderTickMarks
{
public:
    static constexpr int markTag = 1111111;
    static constexpr int markSide = 4;

    // Removes the slider's earlier marks and places one at each top-left point.
    static void place(QWidget *slider, const QList<QPointF> &origins);
    static QList<QWidget *> marks(const QWidget *slider);
};
