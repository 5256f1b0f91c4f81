/*
 * Turns a queued job into one line of text through the job's getters, changing nothing. For a job
 * still under way, a missing answer from the backend takes precedence over its progress; otherwise
 * the state picks the wording and GenerationProgressText supplies the detail.
 */
#include "core/viewmodel/QueuedGenerationText.h"

#include "core/viewmodel/QueuedGeneration.h"
#include "core/viewmodel/GenerationProgressText.h"

QString QueuedGenerationText::status(const QueuedGeneration &job)
{
    const QString separator = QStringLiteral(" · ");
    // isOver() is asked first, so a job that has ended shows its end even if isUnanswered() is
    // still set.
    if (!job.isOver() && job.isUnanswered()) {
        return (job.state() == QueuedGeneration::State::running ? QStringLiteral("Running") : QStringLiteral("Waiting"))
            + separator + QStringLiteral("The backend does not answer now; asking again");
    }
    switch (job.state()) {
    case QueuedGeneration::State::waiting:
        return job.hasProgress() ? QStringLiteral("Waiting") + separator + GenerationProgressText::describe(job.progress())
                                 : QStringLiteral("Waiting");
    case QueuedGeneration::State::running:
        return QStringLiteral("Running") + separator + GenerationProgressText::describe(job.progress());
    case QueuedGeneration::State::finished:
        return QStringLiteral("Finished");
    case QueuedGeneration::State::failed:
        return QStringLiteral("Failed: %1").arg(job.failureReason());
    case QueuedGeneration::State::cancelled:
        return QStringLiteral("Cancelled");
    }
    return {};
}
