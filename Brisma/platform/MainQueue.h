#pragma once

#include <QObject>
#include <functional>
#include <memory>

// The main queue of the phone toolkit: work posted now or after a delay, run on the main thread.
// Work is bound to a context object and dropped when the context is gone before it runs.
// The process uses one shared queue; tests install a ManualMainQueue and drive time themselves.
class MainQueue
{
public:
    using Work = std::function<void()>;

    virtual ~MainQueue() = default;

    virtual void async(QObject *context, Work work) = 0;
    virtual void asyncAfter(double seconds, QObject *context, Work work) = 0;

    static MainQueue &shared();
    // Replaces the shared queue (tests); nullptr brings back the event-loop queue.
    static void setShared(std::shared_ptr<MainQueue> queue);
};
