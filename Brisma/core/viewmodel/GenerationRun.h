#pragma once

#include "core/model/GenerationProgress.h"
#include "core/model/StabilityAiData.h"
#include "core/viewmodel/AIArtGeneratorDelegate.h"
#include "platform/WeakDelegate.h"

#include <QObject>
#include <QPointer>
#include <QString>

class HttpTask;
class QTimer;

// One generation on its way: sends the request under an id of its own, reads the backend's
// progress for that id while the request is out, and can be cancelled. Reports its outcome to the
// delegate once, then deletes itself; it is a child of its view model, so it ends with it, and
// is then cancelled.
//
// A queued run (submit, resume) asks the backend to keep the job whether or not the application
// stays, and fetches the outcome by id; it is not cancelled when it goes, since the next start
// asks about it again.
class GenerationRun : public QObject
{
    Q_OBJECT

public:
    GenerationRun(QObject *viewModel, const WeakDelegate<AIArtGeneratorDelegate> &delegate);
    // A generation whose view model goes before its outcome (its screen closed) is cancelled at
    // the backend: nobody is left to be told of a result.
    ~GenerationRun() override;

    // Sends the request; the outcome reaches the delegate, never before this returns.
    void start(const QString &composedPrompt, const StabilityAiData &stabilityData);
    // Sends the request as a queued job; once the backend accepted it, its progress and outcome
    // are fetched by id. The outcome reaches the delegate as start's does.
    void submit(const QString &composedPrompt, const StabilityAiData &stabilityData);
    // Follows a queued job sent earlier (by an earlier run of the application) under `id`. A job
    // the backend does not know fails with unknownJobText().
    void resume(const QString &id);
    bool isQueued() const { return m_queued; }
    // Who hears the outcome, when it is not the one the run was made with.
    void setDelegate(const WeakDelegate<AIArtGeneratorDelegate> &delegate) { m_delegate = delegate; }
    static QString unknownJobText();
    // Stops the request and asks the backend to drop the generation. The delegate hears
    // generationCancelled once the backend acknowledged (or did not answer within a moment);
    // nothing else is reported.
    void cancel();
    bool isCancelling() const { return m_cancelling; }
    const QString &id() const { return m_id; }

    // How often progress is asked for; tests shorten it.
    static void setProgressInterval(int milliseconds);
    static int progressInterval();

Q_SIGNALS:
    void progressed(const GenerationProgress &progress);
    // The backend took a queued job under this id (normally the one it was sent with).
    void accepted(const QString &id);
    // The backend did not answer the question about a queued job; it is asked again a little later.
    void unanswered();

private:
    void pollProgress();
    void pollResult();
    void takeProgress(const GenerationProgress &progress);
    void askAgainLater();
    void report(const std::optional<CutOutModel> &reply);
    void end();

    WeakDelegate<AIArtGeneratorDelegate> m_delegate;
    QString m_id;
    QPointer<HttpTask> m_task;
    QTimer *m_pollTimer;
    bool m_cancelling = false;
    bool m_ended = false;
    bool m_polling = false;
    bool m_queued = false;
    bool m_accepted = false;
};
