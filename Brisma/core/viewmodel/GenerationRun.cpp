#include "core/viewmodel/GenerationRun.h"

#include "core/api/APIManager.h"
#include "core/api/ServiceMessages.h"
#include "core/model/ParameterType.h"
#include "core/viewmodel/GenerationRequest.h"
#include "platform/Diagnostics.h"
#include "platform/HttpTask.h"

#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <utility>

namespace {

int s_progressInterval = 1000;
// How long a cancel waits for the backend's word before it is reported anyway.
constexpr int cancelAcknowledgeMilliseconds = 3000;
// How many intervals a queued job waits before asking again a backend that did not answer.
constexpr int unansweredBackoff = 5;

// The form's fields and the starting image scaled for upload, as every generation sends them.
std::pair<QVariantMap, std::optional<QImage>> prepared(
    const QString &composedPrompt, const StabilityAiData &stabilityData)
{
    const QVariantMap parameters = ParameterType::textWithImage(composedPrompt, stabilityData).parameters();
    qCDebug(lcDiagnostics) << "parameterType " << parameters;
    std::optional<QImage> startingImage;
    if (stabilityData.inputImage)
        startingImage = APIManager::preparedForUpload(*stabilityData.inputImage);
    return {parameters, startingImage};
}

} // namespace

GenerationRun::GenerationRun(QObject *viewModel, const WeakDelegate<AIArtGeneratorDelegate> &delegate)
    : QObject(viewModel)
    , m_delegate(delegate)
    , m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_pollTimer(new QTimer(this))
{
    m_pollTimer->setSingleShot(true);
    connect(m_pollTimer, &QTimer::timeout, this, &GenerationRun::pollProgress);
}

GenerationRun::~GenerationRun()
{
    if (m_queued) {
        // The backend keeps the job; the next start fetches its outcome.
        if (m_task && !m_ended) {
            m_cancelling = true;
            m_task->abort();
        }
        return;
    }
    if (m_ended || m_cancelling || !m_task)
        return;
    m_cancelling = true; // the reply's callbacks, if the abort calls them, do nothing
    m_task->abort();
    // Bound to the long-lived client: this run is gone when the answer comes.
    APIManager &api = APIManager::shared();
    api.cancelGeneration(m_id, &api, [](bool) {});
}

void GenerationRun::setProgressInterval(int milliseconds)
{
    s_progressInterval = std::max(1, milliseconds);
}

int GenerationRun::progressInterval()
{
    return s_progressInterval;
}

void GenerationRun::start(const QString &composedPrompt, const StabilityAiData &stabilityData)
{
    const auto [parameters, startingImage] = prepared(composedPrompt, stabilityData);

    m_task = APIManager::shared().uploadGeneration(
        composedPrompt, parameters, startingImage, this,
        [](float fraction) { qCDebug(lcDiagnostics) << "Upload progress" << fraction; },
        [this](const std::optional<CutOutModel> &reply) { report(reply); },
        [this](const ErrorObject &error) {
            if (m_cancelling)
                return;
            end();
            if (AIArtGeneratorDelegate *listener = m_delegate.get())
                listener->generationFailed(GenerationRequest::failureText(error));
        },
        m_id);
    if (m_task)
        m_pollTimer->start(s_progressInterval);
}

void GenerationRun::submit(const QString &composedPrompt, const StabilityAiData &stabilityData)
{
    m_queued = true;
    const auto [parameters, startingImage] = prepared(composedPrompt, stabilityData);

    m_task = APIManager::shared().submitGeneration(
        composedPrompt, parameters, startingImage, m_id, this,
        [this](const QString &id) {
            if (m_cancelling || m_ended)
                return;
            m_id = id;
            m_accepted = true;
            m_task = nullptr;
            // The progress asked while the request was out may still be on its way; the next
            // question asks for the result.
            if (!m_polling)
                m_pollTimer->start(s_progressInterval);
            Q_EMIT accepted(id);
        },
        [this](const std::optional<CutOutModel> &reply) { report(reply); },
        [this](const ErrorObject &error) {
            if (m_cancelling)
                return;
            end();
            if (AIArtGeneratorDelegate *listener = m_delegate.get())
                listener->generationFailed(GenerationRequest::failureText(error));
        });
    if (m_task)
        m_pollTimer->start(s_progressInterval);
}

void GenerationRun::resume(const QString &id)
{
    m_queued = true;
    m_accepted = true;
    m_id = id;
    m_pollTimer->start(0);
}

QString GenerationRun::unknownJobText()
{
    return QStringLiteral("The backend no longer knows this generation: its result was kept too long ago, "
                          "or the backend's data was reset.");
}

void GenerationRun::report(const std::optional<CutOutModel> &reply)
{
    if (m_cancelling || m_ended)
        return;
    end();
    AIArtGeneratorDelegate *listener = m_delegate.get();
    if (!listener)
        return;
    if (!reply || !reply->success)
        listener->generationFailed(ServiceMessages::somethingWentWrong());
    else if (!*reply->success)
        listener->generationFailed(reply->error.value_or(QString()));
    else
        listener->generationFinished(*reply);
}

void GenerationRun::takeProgress(const GenerationProgress &progress)
{
    if (!m_ended && !m_cancelling && progress.state != GenerationProgress::State::over)
        Q_EMIT progressed(progress);
    askAgainLater();
}

void GenerationRun::askAgainLater()
{
    // One question at a time; the next is asked an interval after the answer.
    m_polling = false;
    if (!m_ended && !m_cancelling)
        m_pollTimer->start(s_progressInterval);
}

void GenerationRun::pollResult()
{
    m_polling = true;
    APIManager::shared().generationResult(
        m_id, this, [this](const GenerationProgress &progress) { takeProgress(progress); },
        [this](const CutOutModel &reply) {
            m_polling = false;
            report(reply);
        },
        [this](const ErrorObject &error) {
            m_polling = false;
            if (m_ended || m_cancelling)
                return;
            if (error.statusCode == 404) {
                end();
                if (AIArtGeneratorDelegate *listener = m_delegate.get())
                    listener->generationFailed(unknownJobText());
                return;
            }
            // A backend that cannot be reached now (restarting, say) is asked again, less often.
            Q_EMIT unanswered();
            m_pollTimer->start(unansweredBackoff * s_progressInterval);
        });
}

void GenerationRun::pollProgress()
{
    if (m_ended || m_cancelling || m_polling)
        return;
    if (m_accepted) {
        pollResult();
        return;
    }
    m_polling = true;
    APIManager::shared().generationProgress(
        m_id, this, [this](const GenerationProgress &progress) { takeProgress(progress); },
        // A backend that keeps no progress (or has not seen the request yet) is asked again.
        [this](const ErrorObject &) { askAgainLater(); });
}

void GenerationRun::cancel()
{
    if (m_ended || m_cancelling)
        return;
    m_cancelling = true;
    m_pollTimer->stop();
    if (m_task)
        m_task->abort();
    auto acknowledged = [this] {
        if (m_ended)
            return;
        end();
        if (AIArtGeneratorDelegate *listener = m_delegate.get())
            listener->generationCancelled();
    };
    APIManager::shared().cancelGeneration(m_id, this, [acknowledged](bool) { acknowledged(); });
    QTimer::singleShot(cancelAcknowledgeMilliseconds, this, acknowledged);
}

void GenerationRun::end()
{
    m_ended = true;
    m_pollTimer->stop();
    deleteLater();
}
