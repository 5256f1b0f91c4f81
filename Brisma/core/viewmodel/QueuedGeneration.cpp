/*
 * Follows one generation from its job record to its end, relaying what the run reports as state
 * changes. While a watcher is attached, the outcome is handed to it, and its destruction cancels
 * the job; after keepWorking() the job goes on alone and a finished reply is stored as a project
 * here. The first outcome wins, because each handler returns early once isOver(). Ending goes
 * through settle(), which also forgets the unfinished job, except when the pictures could not be
 * stored. ended(true) is emitted only when a project was stored here.
 */
#include "core/viewmodel/QueuedGeneration.h"

#include "core/viewmodel/GenerationRun.h"
#include "core/viewmodel/ResultProject.h"
#include "platform/Diagnostics.h"
#include "store/UnfinishedJobStore.h"

QueuedGeneration::QueuedGeneration(const GenerationJobRecord &record, QObject *parent)
    : QObject(parent)
    , m_record(record)
{
}

QueuedGeneration::~QueuedGeneration()
{
    // Cut before the members and the QObject base go, so that a watcher destroyed in the meantime
    // cannot call watcherGone on a half-destroyed object.
    disconnect(m_watcherGone);
}

void QueuedGeneration::setRun(GenerationRun *run)
{
    m_run = run;
    if (!run)
        return;
    run->setParent(this);
    connect(run, &GenerationRun::progressed, this, [this](const GenerationProgress &progress) {
        if (isOver())
            return;
        m_progress = progress;
        m_hasProgress = true;
        m_unanswered = false;
        m_state = progress.state == GenerationProgress::State::running ? State::running : State::waiting;
        Q_EMIT changed();
    });
    connect(run, &GenerationRun::unanswered, this, [this] {
        // Silence is announced once; the next progress clears the flag, and a later silence is
        // announced again.
        if (isOver() || m_unanswered)
            return;
        m_unanswered = true;
        Q_EMIT changed();
    });
    connect(run, &GenerationRun::accepted, this, [this](const QString &id) {
        if (id == m_record.id)
            return;
        // A backend that names its jobs itself: the kept entry follows the name it gave.
        const QString sentAs = m_record.id;
        m_record.id = id;
        // The new id is added before the old one is removed, so a failed write still leaves the
        // job in the store under its old id.
        if (const StoreResult kept = UnfinishedJobStore::add(m_record); !kept)
            qCDebug(lcDiagnostics) << "Keeping the job's new id failed:" << kept.errorMessage();
        else
            UnfinishedJobStore::remove(sentAs);
    });
}

void QueuedGeneration::watch(AIArtGeneratorDelegate *watcher)
{
    // The earlier watcher's link goes first, or its destruction would cancel a job that now has
    // another watcher. A watcher that is not a QObject gets no such link.
    disconnect(m_watcherGone);
    m_watcher.reset(watcher);
    m_watched = watcher != nullptr;
    if (auto *object = dynamic_cast<QObject *>(watcher))
        m_watcherGone = connect(object, &QObject::destroyed, this, &QueuedGeneration::watcherGone);
}

void QueuedGeneration::keepWorking()
{
    if (!m_watched)
        return;
    // From here on, closing the screen no longer reaches watcherGone and so cannot cancel the job.
    disconnect(m_watcherGone);
    m_watcher.reset(nullptr);
    m_watched = false;
    Q_EMIT released();
}

void QueuedGeneration::watcherGone()
{
    // The screen that waited for it closed: nobody is left to be told, as with any generation.
    if (m_watched && !isOver())
        cancel();
    m_watched = false;
}

void QueuedGeneration::cancel()
{
    if (isOver())
        return;
    if (m_run) {
        m_run->cancel();
        return;
    }
    // With no run to stop, the outcome is reported directly.
    generationCancelled();
}

void QueuedGeneration::generationFailed(const QString &message)
{
    if (isOver())
        return;
    // Noted before settle(), which clears m_watched; the watcher is told only after the state is
    // final.
    const bool watched = m_watched;
    AIArtGeneratorDelegate *watcher = m_watcher.get();
    settle(State::failed,
        message.isEmpty() ? QStringLiteral("The backend did not make the pictures and gave no reason.") : message);
    // The watcher gets the message as it came, even when empty; the substitute text is kept only
    // as the failure reason.
    if (watched && watcher)
        watcher->generationFailed(message);
    Q_EMIT ended(false);
}

void QueuedGeneration::generationCancelled()
{
    if (isOver())
        return;
    const bool watched = m_watched;
    AIArtGeneratorDelegate *watcher = m_watcher.get();
    settle(State::cancelled);
    if (watched && watcher)
        watcher->generationCancelled();
    Q_EMIT ended(false);
}

void QueuedGeneration::generationFinished(const CutOutModel &reply)
{
    if (isOver())
        return;
    if (m_watched) {
        AIArtGeneratorDelegate *watcher = m_watcher.get();
        settle(State::finished);
        // The screen shows the result and keeps it, as it keeps every result it shows.
        if (watcher)
            watcher->generationFinished(reply);
        Q_EMIT ended(false);
        return;
    }
    const ResultProject::Outcome stored = ResultProject::store(reply,
        m_record.projectPrompt.isEmpty() ? std::nullopt : std::optional<QString>(m_record.projectPrompt));
    if (!stored.project) {
        // Still kept in the list of unfinished jobs: the backend keeps the result for days, and the
        // next start fetches it and tries again.
        m_state = State::failed;
        m_failureReason = QStringLiteral("The pictures were made but could not be kept as a project (%1). "
                                         "They will be fetched again at the next start.")
                              .arg(stored.failureMessage);
        // Done by hand because settle() is skipped here: it would remove the job from
        // UnfinishedJobStore, and the next start could not fetch it.
        disconnect(m_watcherGone);
        Q_EMIT changed();
        Q_EMIT ended(false);
        return;
    }
    // Set before settle(), whose changed() signal may lead a listener to read it.
    m_projectId = stored.project->_id;
    settle(State::finished);
    Q_EMIT ended(true);
}

void QueuedGeneration::settle(State state, const QString &reason)
{
    m_state = state;
    m_failureReason = reason;
    disconnect(m_watcherGone);
    m_watched = false;
    if (const StoreResult forgotten = UnfinishedJobStore::remove(m_record.id); !forgotten)
        qCDebug(lcDiagnostics) << "Forgetting the ended job failed:" << forgotten.errorMessage();
    Q_EMIT changed();
}
