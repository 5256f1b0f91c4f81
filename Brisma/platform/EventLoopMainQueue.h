#pragma once

#include "platform/MainQueue.h"

// The real main queue: Qt's event loop and its timers.
class EventLoopMainQueue : public MainQueue
{
public:
    void async(QObject *context, Work work) override;
    void asyncAfter(double seconds, QObject *context, Work work) override;
};
