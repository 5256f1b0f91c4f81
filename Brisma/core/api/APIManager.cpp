/*
 * Sends requests to the backend, and prompts to a separate text-to-image service, and turns
 * backend replies into the caller's callbacks. Both ways of starting a generation share
 * sendGenerationForm for sending and readGenerationReply for a reply that holds the outcome. A
 * queued generation goes on from submitGeneration to generationResult by the id the backend
 * returned. Backend replies are sorted by failureOf before their body is decoded, except a 202 in
 * submitGeneration, which is read for its id alone. The reply handlers for the backend check a
 * guard on the caller's context first, so a late reply is dropped.
 */
#include "core/api/APIManager.h"

#include "core/api/GenerationUploadForm.h"
#include "core/api/TextToImageRequestBody.h"
#include "core/api/UploadImage.h"
#include "platform/DeploymentConfig.h"
#include "platform/Diagnostics.h"
#include "platform/HttpSession.h"
#include "platform/SystemClock.h"
#include "platform/SystemReachability.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Paths have no leading slash, because EndpointItem::joined puts one after the base only where it
// is missing. Those that end in a slash get the generation id appended.
const QString generationPath = QStringLiteral("generate/v2/prompt");
const QString progressPath = QStringLiteral("generate/v2/progress/");
const QString cancelPath = QStringLiteral("generate/v2/cancel/");
const QString resultPath = QStringLiteral("generate/v2/result/");
// Names a generation for its progress and cancel calls; proxies in front of several backends
// route all three by it.
const QByteArray generationIdHeader = QByteArrayLiteral("X-Generation-Id");
const QString textToImagePath = QStringLiteral("api/v1/text2image");

// A status code of 0 marks a failure that is not about the HTTP status, such as no connection or a
// body that does not decode. Only failureOf passes a real one, for rejected statuses.
ErrorObject errorWithMessage(const QString &message, int statusCode = 0)
{
    return ErrorObject {message, std::nullopt, statusCode};
}

// No connection to the backend was made at all: nothing answered at its address.
bool isUnanswered(QNetworkReply::NetworkError error)
{
    // Other errors, a timeout for example, fall to the default and keep the transport's own
    // description in failureOf.
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return true;
    default:
        return false;
    }
}

} // namespace

// The instance is built on the first call. It is never deleted, so its destructor does not run
// while the process shuts down.
APIManager &APIManager::shared()
{
    // Kept for the life of the process.
    static APIManager *instance = new APIManager;
    return *instance;
}

APIManager::APIManager()
    : m_sessionManager(new HttpSession(this))
    , m_reachability(std::make_shared<SystemReachability>())
    , m_clock(std::make_shared<SystemClock>())
{
}

APIManager::~APIManager() = default;

// A null reachability object counts as offline.
bool APIManager::isReachable() const
{
    return m_reachability && m_reachability->isReachable();
}

void APIManager::setReachability(std::shared_ptr<Reachability> reachability)
{
    m_reachability = std::move(reachability);
}

// The clock must not be null: sendGenerationForm calls it for every form it builds.
void APIManager::setClock(std::shared_ptr<Clock> clock)
{
    m_clock = std::move(clock);
}

QImage APIManager::preparedForUpload(const QImage &image)
{
    return UploadImage::preparedForUpload(image);
}

// The part of request() that does not depend on the element type. The template in the header
// supplies decode, which parses the body and then picks success or failure itself, so here failure
// is called only when there is no body worth decoding.
void APIManager::sendCatalogueRequest(const EndpointItem &endpoint,
    const std::optional<QJsonObject> &parameters, QObject *context,
    std::function<void(const QByteArray &)> decode, Failure failure)
{
    if (!isReachable()) {
        failLater(context, std::move(failure), errorWithMessage(ServiceMessages::noInternet()));
        return;
    }
    QNetworkRequest request(endpoint.url());
    QByteArray body;
    // Without parameters the request carries neither a body nor a content type.
    if (parameters) {
        body = QJsonDocument(*parameters).toJson(QJsonDocument::Compact);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    }
    HttpTask *task = m_sessionManager->send(endpoint.httpMethod(), request, body);
    // The connection below belongs to the manager, which outlives the context, so Qt does not cut
    // it when the context goes. The QPointer turns null at that moment and is what keeps the
    // callbacks from running.
    const QPointer<QObject> guard(context ? context : this);
    connect(task, &HttpTask::finished, this,
        [guard, decode = std::move(decode), failure = std::move(failure)](const HttpResponse &response) {
            if (!guard)
                return;
            if (const auto error = failureOf(response)) {
                failure(*error);
                return;
            }
            // This parse serves the log alone, so it is skipped when debug output is off; decode
            // parses the body again.
            if (lcDiagnostics().isDebugEnabled()) {
                const QJsonDocument parsed = QJsonDocument::fromJson(response.body);
                if (!parsed.isNull())
                    qCDebug(lcDiagnostics) << "JSON result" << parsed;
            }
            decode(response.body);
        });
}

// A null return means that failure is already queued, so the caller must just return and not
// report it again. On success the caller connects its own handler to the task's finished signal;
// this method deals only with the file and the upload progress.
HttpTask *APIManager::sendGenerationForm(const QString &prompt, const QVariantMap &parameters,
    const std::optional<QImage> &image, QObject *context, Progress progress, const Failure &failure,
    const QString &generationId, bool respondAsync)
{
    if (!isReachable()) {
        failLater(context, failure, errorWithMessage(ServiceMessages::noInternet()));
        return nullptr;
    }

    // No form comes back only when an image was given and its JPEG data turned out empty. A
    // request without an image gets past this check.
    const std::optional<MultipartForm> form = GenerationUploadForm::make(parameters, image, m_clock->now());
    if (!form) {
        failLater(context, failure,
            errorWithMessage(QStringLiteral("The starting image could not be prepared for sending.")));
        return nullptr;
    }
    // The form goes to a temporary file first, whatever its size, and is removed once the reply is in.
    QString writeError;
    std::unique_ptr<QTemporaryFile> written = GenerationUploadForm::writeTemporaryFile(*form, &writeError);
    if (!written) {
        failLater(context, failure,
            errorWithMessage(QStringLiteral("The request could not be prepared: %1").arg(writeError)));
        return nullptr;
    }
    // Ownership leaves the unique_ptr here and passes to the task with setParent below, so the
    // open file lives as long as the task that sends it and is deleted with it.
    QTemporaryFile *file = written.release();

    QNetworkRequest request(EndpointItem::backendUrl(generationPath));
    request.setHeader(QNetworkRequest::ContentTypeHeader, form->contentType());
    if (!generationId.isEmpty())
        request.setRawHeader(generationIdHeader, generationId.toUtf8());
    // Only submitGeneration asks for this, because only its handler understands a 202 that carries
    // an id instead of the outcome.
    if (respondAsync)
        request.setRawHeader(QByteArrayLiteral("Prefer"), QByteArrayLiteral("respond-async"));
    HttpTask *task = m_sessionManager->send(EndpointItem::textWithImage(prompt).httpMethod(), request, file);
    file->setParent(task);
    // The file is the receiver, so this connection ends with it. The file leaves the disk as soon
    // as the reply is in, not only when the task is deleted.
    connect(task, &HttpTask::finished, file, [file] { file->remove(); });

    const QPointer<QObject> guard(context ? context : this);
    connect(task, &HttpTask::uploadProgress, this,
        [guard, progress = std::move(progress)](qint64 bytesSent, qint64 bytesTotal) {
            // A total of zero or less gives no usable fraction and is skipped, which also prevents
            // a division by zero below. With 300 of 1200 bytes sent, the callback gets 0.25.
            if (!guard || bytesTotal <= 0)
                return;
            qCDebug(lcDiagnostics) << "uploading progress Total Unit Count is " << bytesTotal;
            qCDebug(lcDiagnostics) << "Upload Count" << bytesSent;
            // submitGeneration passes an empty function here, and calling an empty std::function
            // throws.
            if (progress)
                progress(static_cast<float>(bytesSent) / static_cast<float>(bytesTotal));
        });
    return task;
}

// Sorts a reply into failure, picture or record, in that order. It is used by uploadGeneration for
// every reply and by submitGeneration for every reply that is not a queued 202.
void APIManager::readGenerationReply(const HttpResponse &response,
    const std::function<void(const std::optional<CutOutModel> &)> &success, const Failure &failure)
{
    if (const auto error = failureOf(response)) {
        failure(*error);
        return;
    }
    // Whether the reply is a picture is decided by decoding its bytes, not by its content type.
    // This comes before the JSON step, where a picture would end as a load error.
    if (!QImage::fromData(response.body).isNull()) {
        success(std::nullopt);
        return;
    }
    const QJsonDocument parsed = QJsonDocument::fromJson(response.body);
    qCDebug(lcDiagnostics) << "Response in JSON" << (parsed.isObject() ? QVariant(parsed.object()) : QVariant());
    QString error;
    const std::optional<CutOutModel> model = JsonReader::decodeDocument<CutOutModel>(response.body, &error);
    // The parser's message goes to the log; the caller gets the general load error.
    if (!model) {
        qCDebug(lcDiagnostics).noquote() << "Response parsing failed " << error;
        failure(errorWithMessage(ServiceMessages::loadError()));
        return;
    }
    success(model);
}

HttpTask *APIManager::uploadGeneration(const QString &prompt, const QVariantMap &parameters,
    const std::optional<QImage> &image, QObject *context, Progress progress,
    std::function<void(const std::optional<CutOutModel> &)> success, Failure failure,
    const QString &generationId)
{
    HttpTask *task
        = sendGenerationForm(prompt, parameters, image, context, std::move(progress), failure, generationId, false);
    // The same failure is used twice, once inside sendGenerationForm and once in the handler
    // below. This return keeps the uses apart: without a task no handler is connected, so failure
    // cannot run a second time.
    if (!task)
        return nullptr;
    const QPointer<QObject> guard(context ? context : this);
    connect(task, &HttpTask::finished, this,
        [guard, success = std::move(success), failure = std::move(failure)](const HttpResponse &response) {
            if (guard)
                readGenerationReply(response, success, failure);
        });
    return task;
}

HttpTask *APIManager::submitGeneration(const QString &prompt, const QVariantMap &parameters,
    const std::optional<QImage> &image, const QString &generationId, QObject *context,
    std::function<void(const QString &id)> accepted,
    std::function<void(const std::optional<CutOutModel> &)> finished, Failure failure)
{
    HttpTask *task = sendGenerationForm(prompt, parameters, image, context, {}, failure, generationId, true);
    if (!task)
        return nullptr;
    const QPointer<QObject> guard(context ? context : this);
    connect(task, &HttpTask::finished, this,
        [guard, accepted = std::move(accepted), finished = std::move(finished), failure = std::move(failure)](
            const HttpResponse &response) {
            if (!guard)
                return;
            // Only a 202 without a transport error means that the generation was queued.
            // Everything else, from a lost connection or a status 500 to a 200 with the finished
            // result, goes to readGenerationReply, which tells failure from outcome.
            if (response.hasTransportError() || response.statusCode != 202) {
                readGenerationReply(response, finished, failure);
                return;
            }
            // Broken JSON, a body that is no object and an id that is missing or no string all end
            // as an empty string here, which the pattern below refuses.
            const QString id = QJsonDocument::fromJson(response.body).object().value(QStringLiteral("id")).toString();
            // The id goes into the addresses of the calls that follow: only the backend's own shape.
            static const QRegularExpression idShape(QStringLiteral("^[A-Za-z0-9-]{8,64}$"));
            // A UUID of 36 characters with its hyphens matches, while "abc" is too short and
            // "abcd/1234" fails at the slash.
            if (!idShape.match(id).hasMatch()) {
                failure(errorWithMessage(ServiceMessages::loadError()));
                return;
            }
            accepted(id);
        });
    return task;
}

// Asks once and does not repeat: after pending, it is up to the caller to ask again. The id
// becomes the last part of the path and is also sent in the header.
void APIManager::generationResult(const QString &generationId, QObject *context,
    std::function<void(const GenerationProgress &)> pending, std::function<void(const CutOutModel &)> finished,
    Failure failure)
{
    QNetworkRequest request(EndpointItem::backendUrl(resultPath + generationId));
    request.setRawHeader(generationIdHeader, generationId.toUtf8());
    HttpTask *task = m_sessionManager->send("GET", request, QByteArray());
    const QPointer<QObject> guard(context ? context : this);
    connect(task, &HttpTask::finished, this,
        [guard, pending = std::move(pending), finished = std::move(finished), failure = std::move(failure)](
            const HttpResponse &response) {
            if (!guard)
                return;
            if (const auto error = failureOf(response)) {
                failure(*error);
                return;
            }
            // A 202 is a success status and passes failureOf when it has a body, so the status
            // alone separates a generation still under way from a finished one.
            if (response.statusCode == 202) {
                if (const std::optional<GenerationProgress> progress = GenerationProgress::fromJson(response.body))
                    pending(*progress);
                else
                    failure(errorWithMessage(ServiceMessages::loadError()));
                return;
            }
            QString error;
            // Unlike in readGenerationReply, a picture is not accepted here: the body has to
            // decode as a CutOutModel.
            const std::optional<CutOutModel> model = JsonReader::decodeDocument<CutOutModel>(response.body, &error);
            if (!model) {
                qCDebug(lcDiagnostics).noquote() << "Result parsing failed " << error;
                failure(errorWithMessage(ServiceMessages::loadError()));
                return;
            }
            finished(*model);
        });
}

void APIManager::generationProgress(const QString &generationId, QObject *context,
    std::function<void(const GenerationProgress &)> success, Failure failure)
{
    QNetworkRequest request(EndpointItem::backendUrl(progressPath + generationId));
    request.setRawHeader(generationIdHeader, generationId.toUtf8());
    HttpTask *task = m_sessionManager->send("GET", request, QByteArray());
    const QPointer<QObject> guard(context ? context : this);
    connect(task, &HttpTask::finished, this,
        [guard, success = std::move(success), failure = std::move(failure)](const HttpResponse &response) {
            if (!guard)
                return;
            if (const auto error = failureOf(response)) {
                failure(*error);
                return;
            }
            // Any accepted status is read as progress here; a 202 has no special meaning as it
            // does in generationResult.
            if (const std::optional<GenerationProgress> progress
                = GenerationProgress::fromJson(response.body))
                success(*progress);
            else
                failure(errorWithMessage(ServiceMessages::loadError()));
        });
}

void APIManager::cancelGeneration(
    const QString &generationId, QObject *context, std::function<void(bool)> done)
{
    QNetworkRequest request(EndpointItem::backendUrl(cancelPath + generationId));
    request.setRawHeader(generationIdHeader, generationId.toUtf8());
    // A POST without a length leaves the server reading a body until the connection closes.
    request.setHeader(QNetworkRequest::ContentLengthHeader, 0);
    HttpTask *task = m_sessionManager->send("POST", request, QByteArray());
    const QPointer<QObject> guard(context ? context : this);
    // The callback gets true only if failureOf finds nothing wrong. Every failure becomes a plain
    // false, and its reason is not passed on. An empty callback is allowed.
    connect(task, &HttpTask::finished, this, [guard, done = std::move(done)](const HttpResponse &response) {
        if (guard && done)
            done(!failureOf(response));
    });
}

// Uses its own base address, key and cookie, and the shared session instead of the manager's own.
// It takes no context or callbacks, since nothing is reported to the caller.
void APIManager::submitTextToImage(const QString &prompt, const QString &style)
{
    const QByteArray body = TextToImageRequestBody::json(prompt, style);
    qCDebug(lcDiagnostics).noquote() << "pareamter" << body;

    const DeploymentConfig &config = DeploymentConfig::current();
    QNetworkRequest request(EndpointItem::joined(config.asyncServiceBaseUrl, textToImagePath));
    request.setRawHeader("APIKEY", config.asyncServiceApiKey.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Cookie", "ClientFlag=" + config.asyncServiceClientFlag.toUtf8());
    // Cookies kept from earlier replies would replace the flag's header: this request neither
    // sends nor keeps any.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    HttpTask *task = HttpSession::shared().send("POST", request, body);
    connect(task, &HttpTask::finished, this, [](const HttpResponse &response) {
        // failureOf is not used here because its text for an unreachable host names the backend.
        // The status is not tested either, so an error reply with a body goes through the decoder
        // and shows up in the log.
        if (response.hasTransportError()) {
            qCDebug(lcDiagnostics).noquote() << response.transportErrorDescription;
            return;
        }
        if (response.body.isEmpty()) {
            qCDebug(lcDiagnostics) << "The text-to-image service sent no body, status" << response.statusCode;
            return;
        }
        QString error;
        const std::optional<CutOutModel> model
            = JsonReader::decodeDocument<CutOutModel>(response.body, &error);
        if (model)
            qCDebug(lcDiagnostics) << "response data:" << model->toJson();
        else
            qCDebug(lcDiagnostics).noquote() << error;
    });
}

// A timer of zero fires once control is back in the event loop, so the caller never sees failure
// run inside the call it is still making. The context is the timer's receiver, so Qt drops the
// call if the context is destroyed first, and no guard is needed.
void APIManager::failLater(QObject *context, Failure failure, const ErrorObject &error)
{
    QTimer::singleShot(
        0, context ? context : this, [failure = std::move(failure), error] { failure(error); });
}

// The checks go from transport to status to body, and the first that applies decides the message.
// When nothing is returned, the status is between 200 and 299 and the body is not empty, and the
// decoding that follows relies on this.
std::optional<ErrorObject> APIManager::failureOf(const HttpResponse &response)
{
    // Every caller talks to the backend: a failure to reach it says where it was looked for and
    // what to do, rather than the bare transport text.
    if (response.hasTransportError() && isUnanswered(response.transportError))
        return errorWithMessage(ServiceMessages::backendNotReached(
            DeploymentConfig::current().backendBaseUrl.toString(QUrl::RemoveUserInfo)));
    if (response.hasTransportError())
        return errorWithMessage(response.transportErrorDescription);
    if (response.statusCode < 200 || response.statusCode > 299) {
        // Servers may leave out the reason phrase, and HTTP/2 has none. The text then reads
        // "status 404" instead of "status 404 Not Found". The number is also passed on separately,
        // so callers can test for it without reading the message.
        const QString status = response.reasonPhrase.isEmpty()
            ? QString::number(response.statusCode)
            : QStringLiteral("%1 %2").arg(response.statusCode).arg(response.reasonPhrase);
        return errorWithMessage(
            QStringLiteral("The server could not handle the request (status %1).").arg(status),
            response.statusCode);
    }
    if (response.body.isEmpty()) {
        // Only "no content" statuses may come without a body; any other empty reply is broken.
        if (response.statusCode != 204 && response.statusCode != 205)
            return errorWithMessage(QStringLiteral("The server sent an empty reply."));
        // Even where a missing body is allowed it counts as a failure, because there is nothing to
        // decode; only the message differs.
        return errorWithMessage(ServiceMessages::loadError());
    }
    return std::nullopt;
}

// Called from the decode function that request() builds in the header. Being static, it lets that
// function work without holding the manager.
void APIManager::failDecoding(const QString &error, const Failure &failure)
{
    qCDebug(lcDiagnostics).noquote() << error;
    failure(errorWithMessage(ServiceMessages::loadError()));
}
