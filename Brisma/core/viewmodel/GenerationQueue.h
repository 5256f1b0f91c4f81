#pragma once

#include "core/model/StabilityAiData.h"
#include "core/viewmodel/QueuedGeneration.h"

#include <QList>
#include <QObject>
#include <QPointer>

class AIArtGeneratorDelegate;

// The generations that go on while the user keeps working, and those an earlier run of the
// application left unfinished. Each job is kept in the list of unfinished jobs before the backend
// is asked, so that none is lost whatever happens to the application; the backend runs them in
// its own queue. One shared instance, used on the main thread.
class GenerationQueue : public QObject
{
    Q_OBJECT

public:
    static GenerationQueue &shared();

    // Starts a generation as a queued job that `watcher` (the screen under the loader) hears the
    // outcome of until the user keeps working. Null when it could not start; the watcher then
    // heard why.
    QueuedGeneration *submit(const QString &composedPrompt, const StabilityAiData &stabilityData,
        const QString &prompt, const QString &projectPrompt, AIArtGeneratorDelegate *watcher);
    // Asks the backend about each job an earlier run left unfinished; what finished meanwhile is
    // kept as a project. Jobs already followed are not asked twice.
    void resumeUnfinished();

    // The jobs of the list, in the order they were queued: those the user let go on by
    // themselves and those of earlier runs, ended ones included.
    const QList<QueuedGeneration *> &jobs() const { return m_listed; }
    // Jobs of the list that have not ended.
    int unfinishedCount() const;
    QueuedGeneration *job(const QString &id) const;

    // Lets every job a screen watches go on by itself, as when the application closes.
    void releaseWatched();
    // Lets every job go without a word to the backend, as the application's end does: each stays
    // in the list of unfinished jobs for the next start.
    void forgetAll();

Q_SIGNALS:
    // A job joined or left the list.
    void listChanged();
    // A job of the list changed its state or progress.
    void jobChanged(QueuedGeneration *job);
    // A job of the list ended; `stored` when its result was kept as a project just now.
    void jobEnded(QueuedGeneration *job, bool stored);

private:
    explicit GenerationQueue(QObject *parent = nullptr);
    QueuedGeneration *adopt(const GenerationJobRecord &record);
    void list(QueuedGeneration *job);

    QList<QPointer<QueuedGeneration>> m_all;
    QList<QueuedGeneration *> m_listed;
};
