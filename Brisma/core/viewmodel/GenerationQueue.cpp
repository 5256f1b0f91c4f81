/*
 * Creates the generation jobs and follows them from submission or restart to their end. submit
 * stores a record and then starts the run, while resumeUnfinished rebuilds jobs from the stored
 * records; both go through adopt, which connects the job's signals. m_all holds guarded pointers
 * to the adopted jobs, and m_listed holds those in the public list, which a job joins when it is
 * released, resumed or submitted without a watcher. Whether a job is in m_listed when it ends
 * decides if it stays or is deleted.
 */
#include "core/viewmodel/GenerationQueue.h"

#include "core/api/APIManager.h"
#include "core/api/ServiceMessages.h"
#include "core/viewmodel/GenerationRun.h"
#include "store/UnfinishedJobStore.h"

#include <QCoreApplication>
#include <algorithm>

GenerationQueue &GenerationQueue::shared()
{
    // Kept for the life of the process.
    static auto *queue = new GenerationQueue;
    return *queue;
}

GenerationQueue::GenerationQueue(QObject *parent)
    : QObject(parent)
{
    if (QCoreApplication *application = QCoreApplication::instance()) {
        // The screens close as the application ends; the jobs they watched go on at the backend
        // and are fetched at the next start, rather than being cancelled with the screens.
        connect(application, &QCoreApplication::aboutToQuit, this, &GenerationQueue::releaseWatched);
    }
}

QueuedGeneration *GenerationQueue::submit(const QString &composedPrompt, const StabilityAiData &stabilityData,
    const QString &prompt, const QString &projectPrompt, AIArtGeneratorDelegate *watcher)
{
    if (!APIManager::shared().isReachable()) {
        if (watcher)
            watcher->generationFailed(ServiceMessages::noInternet());
        return nullptr;
    }
    auto *run = new GenerationRun(this, {});
    const GenerationJobRecord record {run->id(), prompt, projectPrompt};
    // Kept before the backend hears of it: a job the backend took is never unknown here.
    if (const StoreResult kept = UnfinishedJobStore::add(record); !kept) {
        delete run;
        if (watcher)
            watcher->generationFailed(kept.errorMessage());
        return nullptr;
    }
    QueuedGeneration *job = adopt(record);
    job->watch(watcher);
    job->setRun(run);
    run->setDelegate(job);
    // Sent only after the watcher, the run and its delegate are in place, so that an outcome
    // reported at once still has someone to hear it.
    run->submit(composedPrompt, stabilityData);
    if (!watcher)
        list(job);
    return job;
}

void GenerationQueue::resumeUnfinished()
{
    for (const GenerationJobRecord &record : UnfinishedJobStore::all()) {
        if (job(record.id))
            continue;
        QueuedGeneration *resumed = adopt(record);
        auto *run = new GenerationRun(resumed, resumed);
        resumed->setRun(run);
        // Listed before the backend is asked, because the handler in adopt deletes a job that ends
        // while unlisted.
        list(resumed);
        run->resume(record.id);
    }
}

QueuedGeneration *GenerationQueue::adopt(const GenerationJobRecord &record)
{
    auto *job = new QueuedGeneration(record, this);
    // Drops the entries of jobs deleted since the last call, which QPointer has set to null.
    m_all.removeAll(nullptr);
    m_all.append(job);
    connect(job, &QueuedGeneration::released, this, [this, job] { list(job); });
    connect(job, &QueuedGeneration::changed, this, [this, job] {
        if (m_listed.contains(job))
            Q_EMIT jobChanged(job);
    });
    connect(job, &QueuedGeneration::ended, this, [this, job](bool stored) {
        if (m_listed.contains(job)) {
            Q_EMIT jobEnded(job, stored);
            return;
        }
        // A job its screen saw to the end is done with.
        job->deleteLater();
    });
    connect(job, &QObject::destroyed, this, [this, job] {
        // The job is already being destroyed here, so its pointer is only compared, never
        // followed.
        if (m_listed.removeAll(job) > 0)
            Q_EMIT listChanged();
    });
    return job;
}

void GenerationQueue::list(QueuedGeneration *job)
{
    if (m_listed.contains(job))
        return;
    m_listed.append(job);
    Q_EMIT listChanged();
}

void GenerationQueue::releaseWatched()
{
    // A copy, so the loop stays valid whatever keepWorking sets off.
    const QList<QPointer<QueuedGeneration>> all = m_all;
    for (const QPointer<QueuedGeneration> &job : all) {
        if (job && job->isWatched())
            job->keepWorking();
    }
}

int GenerationQueue::unfinishedCount() const
{
    return int(std::count_if(m_listed.cbegin(), m_listed.cend(), [](const QueuedGeneration *job) { return !job->isOver(); }));
}

QueuedGeneration *GenerationQueue::job(const QString &id) const
{
    for (const QPointer<QueuedGeneration> &candidate : m_all) {
        if (candidate && candidate->id() == id)
            return candidate;
    }
    return nullptr;
}

void GenerationQueue::forgetAll()
{
    // The jobs are deleted from a copy after both lists are emptied, so the destroyed handlers
    // find nothing to remove and listChanged is emitted once, not once per job.
    const QList<QPointer<QueuedGeneration>> all = m_all;
    m_all.clear();
    m_listed.clear();
    for (const QPointer<QueuedGeneration> &job : all)
        delete job.data();
    Q_EMIT listChanged();
}
