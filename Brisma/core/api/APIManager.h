#pragma once

#include "core/api/EndpointItem.h"
#include "core/api/ServiceMessages.h"
#include "core/model/CutOutModel.h"
#include "core/model/ErrorObject.h"
#include "core/model/GenerationProgress.h"
#include "core/model/JsonReader.h"

#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class Clock;
struct HttpResponse;
class HttpSession;
class HttpTask;
class Reachability;

// The one gateway to the remote services. Call it on the main thread; every callback runs on the
// main thread, from the event loop, never inside the call that started the request. Each call is
// bound to a context object: when the context is destroyed first, the reply is dropped and no
// callback runs (a null context binds the call to the manager itself). Of success and failure
// exactly one is called, once.
class APIManager : public QObject
{
    Q_OBJECT

public:
    using Failure = std::function<void(const ErrorObject &)>;
    using Progress = std::function<void(float fraction)>;

    static APIManager &shared();

    // The session all backend calls go through.
    HttpSession &sessionManager() const { return *m_sessionManager; }

    // Whether the services can be reached now. Callers ask before every request; the client also
    // refuses to send anything when the answer is no.
    bool isReachable() const;

    // No screen can use more entries of a catalogue than this; the rest of a longer one is dropped.
    static constexpr qsizetype maximumCatalogueEntries = 500;

    // A catalogue: sends the endpoint's method to its address and decodes a JSON list of Element
    // (StyleDataModel, StringDictionary, StabilityIdeasFromAPIModel or EnhancerData), cut at
    // maximumCatalogueEntries.
    template<typename Element>
    void request(const EndpointItem &endpoint, const std::optional<QJsonObject> &parameters, QObject *context,
        std::function<void(const QList<Element> &)> success, Failure failure)
    {
        sendCatalogueRequest(
            endpoint, parameters, context,
            [success = std::move(success), failure](const QByteArray &body) {
                QString error;
                std::optional<QList<Element>> decoded
                    = JsonReader::decodeDocument<QList<Element>>(body, &error);
                if (!decoded) {
                    failDecoding(error, failure);
                    return;
                }
                if (decoded->size() > maximumCatalogueEntries)
                    decoded->resize(maximumCatalogueEntries);
                success(*decoded);
            },
            failure);
    }

    // The direct generation request: a multipart POST of the parameters and, when given, the
    // already prepared starting image. success receives no record when the reply is a picture.
    // `generationId`, when given, names the generation for progress and cancel calls. The task
    // can be aborted; it is null when the request ended before it was sent.
    HttpTask *uploadGeneration(const QString &prompt, const QVariantMap &parameters,
        const std::optional<QImage> &image, QObject *context, Progress progress,
        std::function<void(const std::optional<CutOutModel> &)> success, Failure failure,
        const QString &generationId = {});

    // The same request for a generation that goes on without the application: it carries
    // `Prefer: respond-async`, and a backend that queues it answers at once with its id, handed
    // to `accepted`; its outcome is then fetched with generationResult. A backend that answers
    // with the outcome itself (one that does not queue) reaches `finished`, as uploadGeneration's
    // success does.
    HttpTask *submitGeneration(const QString &prompt, const QVariantMap &parameters,
        const std::optional<QImage> &image, const QString &generationId, QObject *context,
        std::function<void(const QString &id)> accepted,
        std::function<void(const std::optional<CutOutModel> &)> finished, Failure failure);
    // The outcome of a queued generation: `pending` with its progress while it waits or runs,
    // `finished` with the reply once it is over (a failed or cancelled one has `success` false
    // and the reason). An id the backend does not know (any more) fails with status 404.
    void generationResult(const QString &generationId, QObject *context,
        std::function<void(const GenerationProgress &)> pending,
        std::function<void(const CutOutModel &)> finished, Failure failure);

    // Where the generation of this id stands at the backend.
    void generationProgress(const QString &generationId, QObject *context,
        std::function<void(const GenerationProgress &)> success, Failure failure);
    // Asks the backend to stop the generation of this id; `done` tells whether it acknowledged.
    void cancelGeneration(const QString &generationId, QObject *context, std::function<void(bool)> done);

    // Hands a prompt to the asynchronous text-to-image service; the reply is only logged.
    void submitTextToImage(const QString &prompt, const QString &style);

    // Scales a starting image for upload (see UploadImage).
    static QImage preparedForUpload(const QImage &image);

    // Test seams; the defaults are the system's routing tables and clock.
    void setReachability(std::shared_ptr<Reachability> reachability);
    void setClock(std::shared_ptr<Clock> clock);

private:
    APIManager();
    ~APIManager() override;

    // Sends the generation form; null, with failure queued, when it could not be prepared.
    HttpTask *sendGenerationForm(const QString &prompt, const QVariantMap &parameters,
        const std::optional<QImage> &image, QObject *context, Progress progress, const Failure &failure,
        const QString &generationId, bool respondAsync);
    // A generation's reply with its outcome: a picture, or a CutOutModel.
    static void readGenerationReply(const HttpResponse &response,
        const std::function<void(const std::optional<CutOutModel> &)> &success, const Failure &failure);

    void sendCatalogueRequest(const EndpointItem &endpoint, const std::optional<QJsonObject> &parameters,
        QObject *context, std::function<void(const QByteArray &)> decode, Failure failure);
    // Queues failure on context, for requests that end before anything is sent.
    void failLater(QObject *context, Failure failure, const ErrorObject &error);
    // The failure of a reply, when it is one: transport failures, rejected statuses and empty bodies.
    static std::optional<ErrorObject> failureOf(const HttpResponse &response);
    static void failDecoding(const QString &error, const Failure &failure);

    HttpSession *m_sessionManager;
    std::shared_ptr<Reachability> m_reachability;
    std::shared_ptr<Clock> m_clock;
};
