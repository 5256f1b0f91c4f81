/*
 * Posts work through single-shot Qt timers tied to the context object. Delays become whole
 * milliseconds, so 0.0126 s waits 13 ms and a negative delay 0.
 */
#include "platform/EventLoopMainQueue.h"

#include <QTimer>
#include <cmath>

void EventLoopMainQueue::async(QObject *context, Work work)
{
    QTimer::singleShot(0, context, std::move(work));
}

void EventLoopMainQueue::asyncAfter(double seconds, QObject *context, Work work)
{
    const auto milliseconds = static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0));
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, std::move(work));
}
