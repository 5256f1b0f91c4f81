/*
 * Turns a request and its seeds into compact JSON and back, with the starting picture as separate
 * PNG bytes. Seeds travel as decimal text in both directions. decode() first fills a request with
 * whatever the fields yield and then checks it, so a caller gets a whole request or nothing.
 */
#include "generation/StoredRequest.h"

#include "paint/PngEncoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray StoredRequest::encode(const GenerationRequest &request, const QList<qint64> &seeds)
{
    QJsonArray seedList;
    for (qint64 seed : seeds)
        seedList.append(QString::number(seed)); // as text: JSON numbers lose 64-bit precision in some readers
    const QJsonObject json {
        {QStringLiteral("prompt"), request.prompt},
        {QStringLiteral("engine"), request.engine},
        {QStringLiteral("sampler"), request.sampler},
        {QStringLiteral("width"), request.width},
        {QStringLiteral("height"), request.height},
        {QStringLiteral("steps"), request.steps},
        {QStringLiteral("samples"), request.samples},
        {QStringLiteral("cfgScale"), request.cfgScale},
        {QStringLiteral("seed"), QString::number(request.seed)},
        {QStringLiteral("seeds"), seedList},
    };
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

QByteArray StoredRequest::encodeStartImage(const GenerationRequest &request)
{
    // Empty bytes stand for no starting picture, and decode() reads them that way.
    return request.startImage.isNull() ? QByteArray() : PngEncoder::encode(request.startImage, {});
}

std::optional<StoredRequest::Decoded> StoredRequest::decode(const QByteArray &fields, const QByteArray &startImage)
{
    const QJsonDocument document = QJsonDocument::fromJson(fields);
    // Bytes that do not parse give a null document, which is no object either, so they end here
    // too.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject json = document.object();
    Decoded decoded;
    GenerationRequest &request = decoded.request;
    // A missing or wrongly typed field reads as an empty string or 0 instead of failing; the
    // checks below reject that for the fields they name.
    request.prompt = json.value(QStringLiteral("prompt")).toString();
    request.engine = json.value(QStringLiteral("engine")).toString();
    request.sampler = json.value(QStringLiteral("sampler")).toString();
    request.width = json.value(QStringLiteral("width")).toInt();
    request.height = json.value(QStringLiteral("height")).toInt();
    request.steps = json.value(QStringLiteral("steps")).toInt();
    request.samples = json.value(QStringLiteral("samples")).toInt();
    request.cfgScale = json.value(QStringLiteral("cfgScale")).toDouble();
    request.seed = json.value(QStringLiteral("seed")).toString().toLongLong();
    for (const QJsonValue &seed : json.value(QStringLiteral("seeds")).toArray())
        decoded.seeds.append(seed.toString().toLongLong());
    // Each picture needs its own seed: samples 3 with two stored seeds is rejected.
    if (request.prompt.isEmpty() || request.engine.isEmpty() || request.width <= 0 || request.height <= 0
        || request.samples <= 0 || decoded.seeds.size() != request.samples)
        return std::nullopt;
    // Bytes that do not load as PNG reject the whole request, which would otherwise run without
    // its starting picture.
    if (!startImage.isEmpty() && !request.startImage.loadFromData(startImage, "PNG"))
        return std::nullopt;
    return decoded;
}
