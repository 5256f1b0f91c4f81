/*
 * Defers callbacks behind a process-wide flag: while hold() has it set, whenOpen() queues them,
 * and open() clears it and runs the queue.
 */
#include "platform/FirstFrameGate.h"

#include <QList>
#include <QPointer>

namespace {

struct Waiting
{
    QPointer<QObject> context;
    std::function<void()> work;
};

struct GateState
{
    bool held = false;
    QList<Waiting> waiting;
};

GateState &state()
{
    static GateState gate;
    return gate;
}

} // namespace

void FirstFrameGate::hold()
{
    state().held = true;
}

void FirstFrameGate::open()
{
    GateState &gate = state();
    gate.held = false;
    // Moved out before the loop, since the work may call back into the gate and change the list
    // being walked.
    const QList<Waiting> waiting = std::exchange(gate.waiting, {});
    for (const Waiting &entry : waiting) {
        if (entry.context)
            entry.work();
    }
}

bool FirstFrameGate::isOpen()
{
    return !state().held;
}

void FirstFrameGate::whenOpen(QObject *context, std::function<void()> work)
{
    if (!context || !work)
        return;
    if (isOpen()) {
        work();
        return;
    }
    state().waiting.append({context, std::move(work)});
}
