#include "shell/widgets/SpringCurve.h"

#include <cmath>

namespace {

constexpr qreal damping = 0.7;
constexpr qreal initialVelocity = 0.5;
// Chosen so that the swing has decayed to a thousandth of the distance at the end of the duration.
const qreal naturalFrequency = std::log(1000.0) / damping;

} // namespace

QEasingCurve SpringCurve::curve()
{
    QEasingCurve curve;
    curve.setCustomType(&SpringCurve::progress);
    return curve;
}

qreal SpringCurve::progress(qreal time)
{
    if (time <= 0.0)
        return 0.0;
    if (time >= 1.0)
        return 1.0;
    const qreal decay = damping * naturalFrequency;
    const qreal dampedFrequency = naturalFrequency * std::sqrt(1.0 - damping * damping);
    const qreal envelope = std::exp(-decay * time);
    return 1.0
        - envelope
        * (std::cos(dampedFrequency * time)
            + (decay - initialVelocity) / dampedFrequency * std::sin(dampedFrequency * time));
}
