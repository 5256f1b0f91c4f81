/*
 * Turns a JSON body with a prompt and a style into one call of the generation service. submit()
 * checks the setup (503), then the credentials (401), then the body (400), so nothing is parsed
 * for a caller who is not accepted. A successful reply is passed on byte for byte, while failures
 * are rebuilt by failure() in this service's own shape.
 */
#include "async/AsyncTextToImageService.h"

#include "catalogue/Catalogue.h"
#include "generation/GenerationService.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

AsyncTextToImageService::AsyncTextToImageService(
    AsyncCredentials credentials, const Catalogue &catalogue, GenerationService &generation)
    : m_credentials(std::move(credentials))
    , m_catalogue(catalogue)
    , m_generation(generation)
{
}

// The body repeats the HTTP status as code and carries the message twice, as msg and as error.
AsyncTextToImageService::Reply AsyncTextToImageService::failure(int status, const QString &message)
{
    const QJsonObject reply {
        {QStringLiteral("code"), status},
        {QStringLiteral("msg"), message},
        {QStringLiteral("time"), QDateTime::currentMSecsSinceEpoch()},
        {QStringLiteral("success"), false},
        {QStringLiteral("error"), message},
    };
    return {status, QJsonDocument(reply).toJson(QJsonDocument::Compact)};
}

AsyncTextToImageService::Reply AsyncTextToImageService::submit(
    const QString &apiKeyHeader, const QString &cookieHeader, const QByteArray &body, const QString &base)
{
    if (!m_credentials.isConfigured())
        return failure(503, QStringLiteral("The text-to-image service is not set up on this server."));
    if (!m_credentials.accepts(apiKeyHeader, cookieHeader))
        return failure(401, QStringLiteral("The API key or the client flag is not valid."));

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // For a body that is not an object this is an empty object, so the fields can be read before
    // the check below.
    const QJsonObject object = document.object();
    const QJsonValue prompt = object.value(QStringLiteral("prompt"));
    const QJsonValue style = object.value(QStringLiteral("style"));
    if (!document.isObject() || !prompt.isString()
        || !(style.isString() || style.isUndefined() || style.isNull()))
        return failure(
            400, QStringLiteral("The body must be a JSON object with the texts prompt and style."));
    // Trimmed before measuring, so a prompt of spaces alone is refused as empty.
    const QString text = prompt.toString().trimmed();
    if (text.isEmpty() || text.size() > GenerationRequest::maxPromptLength) {
        return failure(400,
            QStringLiteral("The prompt must have between 1 and %1 characters.")
                .arg(GenerationRequest::maxPromptLength));
    }

    GenerationRequest request;
    request.engine = QStringLiteral("stable-diffusion-v1-5");
    request.sampler = QStringLiteral("Automatic");
    request.samples = 1;
    // The style arrives by its display name; its prompt text is what steers the picture.
    const QString styleName = style.toString().trimmed();
    // A style the catalogue does not know serves as its own text: "a cat" with the unknown style
    // "foggy" becomes "a cat, foggy". A missing style, or "None" in any case, leaves "a cat".
    QString styleText = m_catalogue.stylePrompt(styleName).value_or(styleName);
    if (styleName.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
        styleText.clear();
    request.prompt = styleText.isEmpty() ? text : text + QStringLiteral(", ") + styleText;
    // The added style can push the prompt past the limit. The cut falls at the end, so the user's
    // text, already known to fit, stays whole.
    request.prompt.truncate(GenerationRequest::maxPromptLength);

    const GenerationService::Reply generated = m_generation.generate(request, base);
    QJsonObject reply = QJsonDocument::fromJson(generated.json).object();
    // The JSON decides, not the status: a missing success field counts as failure. A failure that
    // came with status 200 is sent as 500; other statuses are kept.
    if (!reply.value(QStringLiteral("success")).toBool())
        return failure(generated.status == 200 ? 500 : generated.status,
            reply.value(QStringLiteral("error")).toString());
    return {200, generated.json};
}
