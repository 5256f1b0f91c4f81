/*
 * Drives a step callback from 0 to 1 with a QVariantAnimation, or calls it once with 1 when there
 * is nothing to wait for. One process-wide switch chooses between the two, and is read only when
 * an animation is requested.
 */
#include "platform/ui/ViewAnimation.h"

#include <QTimer>
#include <cmath>

namespace {

bool &animationsEnabled()
{
    static bool enabled = true;
    return enabled;
}

} // namespace

QPointer<QVariantAnimation> ViewAnimation::animate(QObject *context, double duration,
    std::function<void(double)> step, std::function<void()> completion, const QEasingCurve &curve,
    double delay)
{
    const bool immediate = !animationsEnabled() || (duration <= 0.0 && delay <= 0.0);
    if (immediate) {
        if (step)
            step(1.0);
        if (completion)
            completion();
        return {};
    }

    auto *animation = new QVariantAnimation(context);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(curve);
    // Seconds become milliseconds, 0.25 giving 250. A zero duration with a delay gets 1 ms, so it
    // still ends through the finished signal.
    animation->setDuration(std::max(1, static_cast<int>(std::lround(duration * 1000.0))));
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation, [step](const QVariant &value) {
        if (step)
            step(value.toDouble());
    });
    QObject::connect(animation, &QVariantAnimation::finished, animation, [animation, step, completion] {
        // A finished animation reports its last value only when the final frame was reached by
        // the timer; make sure the end state is always applied exactly once more here.
        if (step)
            step(1.0);
        animation->deleteLater();
        if (completion)
            completion();
    });
    if (delay > 0.0) {
        // With the animation as context the timer dies with it. The state check leaves alone an
        // animation that finish() has already started.
        QTimer::singleShot(static_cast<int>(std::lround(delay * 1000.0)), animation, [animation] {
            if (animation->state() == QAbstractAnimation::Stopped)
                animation->start();
        });
    } else {
        animation->start();
    }
    return animation;
}

void ViewAnimation::finish(QVariantAnimation *animation)
{
    if (!animation)
        return;
    // An animation still waiting for its delay is started first, because only a running one emits
    // finished on reaching its end.
    if (animation->state() == QAbstractAnimation::Stopped) {
        animation->start();
    }
    animation->setCurrentTime(animation->totalDuration());
}

void ViewAnimation::setAnimationsEnabled(bool enabled)
{
    animationsEnabled() = enabled;
}

bool ViewAnimation::areAnimationsEnabled()
{
    return animationsEnabled();
}
