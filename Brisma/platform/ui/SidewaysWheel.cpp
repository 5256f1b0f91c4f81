#include "platform/ui/SidewaysWheel.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

double SidewaysWheel::turn(const QWheelEvent *event)
{
    // A touchpad reports pixels; a mouse reports eighths of a degree, halved as the page does.
    const QPointF delta
        = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 2.0 : QPointF(event->pixelDelta());
    return qFuzzyIsNull(delta.x()) ? delta.y() : delta.x();
}

bool SidewaysWheel::scroll(QScrollBar *bar, QWheelEvent *event)
{
    const double delta = turn(event);
    const int target = std::clamp(bar->value() - int(std::lround(delta)), bar->minimum(), bar->maximum());
    if (qFuzzyIsNull(delta) || target == bar->value()) {
        event->ignore();
        return false;
    }
    bar->setValue(target);
    event->accept();
    return true;
}
