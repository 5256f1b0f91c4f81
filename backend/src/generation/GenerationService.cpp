#include "generation/GenerationService.h"

#include "generation/LocalGenerator.h"
#include "generation/SeedPlan.h"
#include "server/BackendConfig.h"
#include "server/PictureStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

GenerationService::GenerationService(const BackendConfig &config, PictureStore &store)
    : m_store(store)
    , m_limiter(config.maxRunningGenerations, config.maxQueuedGenerations)
{
    if (config.diffusionServer.isValid() && !config.diffusionServer.isEmpty())
        m_upstream
            = std::make_unique<DiffusionUpstream>(config.diffusionServer, config.diffusionTimeoutSeconds);
}

QByteArray GenerationService::failure(const QString &reason)
{
    return QJsonDocument(QJsonObject {{QStringLiteral("success"), false}, {QStringLiteral("error"), reason}})
        .toJson(QJsonDocument::Compact);
}

GenerationService::Reply GenerationService::generate(const FormFields &form, const QString &base)
{
    auto parsed = GenerationRequest::fromForm(form);
    if (const QString *error = std::get_if<QString>(&parsed))
        return {200, failure(*error)};
    return generate(std::get<GenerationRequest>(parsed), base);
}

GenerationService::Reply GenerationService::generate(const GenerationRequest &request, const QString &base)
{
    auto slot = m_limiter.enter();
    if (!slot) {
        return {503,
            failure(QStringLiteral("The server is busy making other pictures. Please try again in a "
                                   "moment."))};
    }
    const QList<qint64> seeds = SeedPlan::seeds(request.seed, request.samples);
    const GenerationOutcome outcome
        = m_upstream ? m_upstream->generate(request, seeds) : LocalGenerator::generate(request, seeds);
    if (!outcome.ok())
        return {200, failure(outcome.error)};

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QJsonArray images;
    for (const GeneratedPicture &picture : outcome.pictures) {
        QString error;
        const auto name = m_store.add(picture.png, &error);
        if (!name)
            return {200, failure(error)};
        const QJsonObject data {
            {QStringLiteral("height"), QString::number(request.height)},
            {QStringLiteral("width"), QString::number(request.width)},
            {QStringLiteral("cfg_scale"), request.cfgScaleText()},
            {QStringLiteral("samples"), QString::number(request.samples)},
            {QStringLiteral("seed"), QString::number(picture.seed)},
            {QStringLiteral("engine"), request.engine},
            {QStringLiteral("sampler"), request.sampler},
            {QStringLiteral("steps"), QString::number(request.steps)},
            {QStringLiteral("prompt"), request.prompt},
        };
        images.append(QJsonObject {
            {QStringLiteral("url"), base + QStringLiteral("images/") + *name + QStringLiteral(".png")},
            {QStringLiteral("date"), now},
            {QStringLiteral("data"), data},
        });
    }
    const QJsonObject reply {
        {QStringLiteral("success"), true},
        {QStringLiteral("code"), 200},
        {QStringLiteral("msg"), QStringLiteral("OK")},
        {QStringLiteral("time"), now},
        {QStringLiteral("data"), int(images.size())},
        {QStringLiteral("images"), images},
    };
    return {200, QJsonDocument(reply).toJson(QJsonDocument::Compact)};
}
