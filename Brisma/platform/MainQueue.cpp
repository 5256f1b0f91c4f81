/*
 * Holds the process's queue in a function-local static made on first use. A reference from
 * shared() does not keep a queue alive once setShared() replaces it.
 */
#include "platform/MainQueue.h"

#include "platform/EventLoopMainQueue.h"

namespace {

std::shared_ptr<MainQueue> &installedQueue()
{
    static std::shared_ptr<MainQueue> queue = std::make_shared<EventLoopMainQueue>();
    return queue;
}

} // namespace

MainQueue &MainQueue::shared()
{
    return *installedQueue();
}

void MainQueue::setShared(std::shared_ptr<MainQueue> queue)
{
    installedQueue() = queue ? std::move(queue) : std::make_shared<EventLoopMainQueue>();
}
