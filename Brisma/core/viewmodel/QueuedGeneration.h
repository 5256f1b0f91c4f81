#pragma once

#include "core/model/CutOutModel.h"
#include "core/model/GenerationJobRecord.h"
#include "core/model/GenerationProgress.h"
#include "core/viewmodel/AIArtGeneratorDelegate.h"
#include "core/viewmodel/GenerationRun.h"
#include "platform/WeakDelegate.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <optional>


// One generation of the jobs queue. While a screen watches it (the loader is up) the screen hears
// its outcome as it would hear any generation's; once the user keeps working, or for a job of an
// earlier run of the application, the job keeps its own result as a project. It is forgotten by
// the application's list of unfinished jobs only once its outcome is settled (a project stored,
// a failure or a cancel).
class QueuedGeneration : public QObject, public AIArtGeneratorDelegate
{
    Q_OBJECT

public:
    enum class State { waiting, running, finished, failed, cancelled };

    QueuedGeneration(const GenerationJobRecord &record, QObject *parent);
    ~QueuedGeneration() override;

    const GenerationJobRecord &record() const { return m_record; }
    const QString &id() const { return m_record.id; }
    const QString &prompt() const { return m_record.prompt; }
    State state() const { return m_state; }
    bool isOver() const { return m_state >= State::finished; }
    // The latest progress the backend told; default before it told any.
    const GenerationProgress &progress() const { return m_progress; }
    bool hasProgress() const { return m_hasProgress; }
    // Whether the backend did not answer the last question about the job.
    bool isUnanswered() const { return m_unanswered; }
    // Why a failed job failed.
    const QString &failureReason() const { return m_failureReason; }
    // The project a finished job was stored as.
    const std::optional<QUuid> &projectId() const { return m_projectId; }
    GenerationRun *run() const { return m_run; }

    // The screen that hears the outcome instead of the job keeping it; a watcher that goes before
    // the outcome takes the job with it (cancelled), as a screen's own generation is.
    void watch(AIArtGeneratorDelegate *watcher);
    bool isWatched() const { return m_watched; }
    // The screen lets the job go on by itself: it keeps its own result from now on.
    void keepWorking();
    // Stops the job at the backend; it ends cancelled.
    void cancel();

    // The run that makes the job; the job owns it.
    void setRun(GenerationRun *run);

    // AIArtGeneratorDelegate (from the run)
    void generationFailed(const QString &message) override;
    void generationFinished(const CutOutModel &reply) override;
    void generationCancelled() override;

Q_SIGNALS:
    // The state or the progress changed.
    void changed();
    // The user let a watched job go on by itself.
    void released();
    // The job ended; `stored` is true when it kept its own result as a project.
    void ended(bool stored);

private:
    void settle(State state, const QString &reason = {});
    void watcherGone();

    GenerationJobRecord m_record;
    State m_state = State::waiting;
    GenerationProgress m_progress;
    bool m_hasProgress = false;
    bool m_unanswered = false;
    QString m_failureReason;
    std::optional<QUuid> m_projectId;
    QPointer<GenerationRun> m_run;
    WeakDelegate<AIArtGeneratorDelegate> m_watcher;
    QMetaObject::Connection m_watcherGone;
    bool m_watched = false;
};
