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

private:
    void pollProgress();
    void end();

    WeakDelegate<AIArtGeneratorDelegate> m_delegate;
    QString m_id;
    QPointer<HttpTask> m_task;
    QTimer *m_pollTimer;
    bool m_cancelling = false;
    bool m_ended = false;
    bool m_polling = false;
};
