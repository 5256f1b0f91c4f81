#pragma once

#include <QEasingCurve>

// The easing of a damped spring that settles within the animation's duration, as the phone's
// spring animations move: damping ratio 0.7 and initial velocity 0.5 overshoot the end by a few
// per cent and come back.
class SpringCurve
{
public:
    static QEasingCurve curve();
    static qreal progress(qreal time);
};
