#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>
#include <functional>

// Short view animations on the main thread. Every animation of the toolkit goes through here,
// so that tests (and screens that need it) can switch them off and see the end state at once.
class ViewAnimation
{
public:
    static constexpr double defaultDuration = 0.25;

    // Runs step(progress) with the eased progress from 0 to 1 over `duration` seconds after
    // `delay` seconds, then completion. With animations off, or a zero duration and delay, step(1)
    // and completion run before this returns. Nothing runs once `context` is gone. The returned
    // animation (null when it already ran) can be ended early with finish().
    static QPointer<QVariantAnimation> animate(QObject *context, double duration,
        std::function<void(double)> step, std::function<void()> completion = {},
        const QEasingCurve &curve = QEasingCurve::OutCubic, double delay = 0.0);

    // Jumps a running animation to its end: its last step and its completion run now.
    static void finish(QVariantAnimation *animation);

    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
};
