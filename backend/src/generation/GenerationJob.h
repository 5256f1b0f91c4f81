#pragma once

#include "generation/GenerationRequest.h"
#include "generation/JobProgress.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

// One generation from the moment it is queued until its reply is written. Shared by the HTTP
// worker that waits for the reply, the lane that makes the pictures, and the progress and cancel
// endpoints, each on its own thread: every member is guarded.
class GenerationJob
{
public:
    using Clock = std::chrono::steady_clock;

    struct Reply
    {
        int status = 200;
        QByteArray json;
    };

    GenerationJob(QString id, GenerationRequest request, QList<qint64> seeds, QString base);

    const QString &id() const { return m_id; }
    const GenerationRequest &request() const { return m_request; }
    const QList<qint64> &seeds() const { return m_seeds; }
    const QString &base() const { return m_base; }

    // A maker here took it: the clock of the estimate starts. Gives the number of this run, which
    // tells a run that was given up (see abandon) from the one after it.
    int markRunning();
    // Its maker failed and another will try: it waits again (keeping what it reported).
    void backToQueue();
    // How far the making is; `secondsLeft` from the maker when it knows better than the clock.
    void reportProgress(double fraction, int picture, int pictures, std::optional<double> secondsLeft = {});
    // Where it stands; the queue position is the service's to give while it waits.
    JobProgress progress(int queuePosition) const;
    // Seconds the making took, once finished.
    std::optional<double> runSeconds() const;

    // Stops it unless its pictures are already being stored or it is over. A running job's
    // interrupt hook runs once, on the cancelling thread.
    bool cancel();
    bool isCancelled() const;
    // Stops the making here without ending the job: another backend took it over (this one's lease
    // ran out), or this backend is stopping and gives it back to the queue.
    void abandon();
    // Whether run `run` is still the job's current run here.
    bool isCurrentRun(int run) const;
    // What makers ask between steps: cancelled, or given up here.
    bool shouldStop() const;
    // What stops the making of this job on the maker's side; cleared by passing nothing.
    void setInterrupt(std::function<void()> interrupt);
    // From here on the job can no longer be cancelled; false when it already was.
    bool beginStoring();

    // The job is over: with its pictures stored (`made`), or failed with the reason in the reply.
    void finish(Reply reply, bool made);
    bool isOver() const;
    // Waits up to `timeout` for the job to be over; true when it is.
    bool waitUntilOver(std::chrono::milliseconds timeout) const;
    Reply reply() const;
    Clock::time_point overAt() const;

    // The makers that already failed this job: the service's bookkeeping, under its own lock.
    QSet<int> failedOn;

private:
    enum class State { queued, running, storing, finished, failed, cancelled };

    const QString m_id;
    const GenerationRequest m_request;
    const QList<qint64> m_seeds;
    const QString m_base;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_over;
    State m_state = State::queued;
    Clock::time_point m_started;
    Clock::time_point m_ended;
    double m_fraction = 0.0;
    int m_picture = 0;
    int m_pictures = 0;
    std::optional<double> m_makerSecondsLeft;
    std::function<void()> m_interrupt;
    Reply m_reply;
    int m_run = 0;
    bool m_abandoned = false;
};
