#pragma once

#include "platform/MainQueue.h"

#include <QList>
#include <QPointer>

// A main queue whose clock only moves when a test says so, so that delays are checked
// without sleeping. Work runs in order of due time, then of posting.
class ManualMainQueue : public MainQueue
{
public:
    void async(QObject *context, Work work) override;
    void asyncAfter(double seconds, QObject *context, Work work) override;

    // Moves the clock forward and runs everything that has come due, including work posted
    // by that work while it is still within the window.
    void advance(double seconds);
    // Runs what is due now without moving the clock.
    void runDue() { advance(0.0); }

    double now() const { return m_now; }
    // Work still waiting whose context is alive.
    int pendingCount() const;

private:
    struct Entry
    {
        double due;
        quint64 order;
        QPointer<QObject> context;
        bool hadContext;
        Work work;
    };

    QList<Entry> m_entries;
    double m_now = 0.0;
    quint64 m_nextOrder = 0;
};
