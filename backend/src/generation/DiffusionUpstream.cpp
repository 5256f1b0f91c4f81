#include "generation/DiffusionUpstream.h"

#include "paint/PngEncoder.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <httplib.h>

namespace {

QString describe(httplib::Error error, int timeoutSeconds)
{
    switch (error) {
    case httplib::Error::Connection:
    case httplib::Error::ConnectionTimeout:
        return QStringLiteral("could not be reached");
    case httplib::Error::Read:
        return QStringLiteral("did not answer within %1 seconds").arg(timeoutSeconds);
    case httplib::Error::Write:
        return QStringLiteral("stopped taking the request");
    case httplib::Error::SSLConnection:
    case httplib::Error::SSLServerVerification:
        return QStringLiteral("could not be reached securely");
    default:
        return QStringLiteral("failed (%1)").arg(QString::fromStdString(httplib::to_string(error)));
    }
}

} // namespace

DiffusionUpstream::DiffusionUpstream(const QUrl &server, int timeoutSeconds)
    : m_server(server)
    , m_timeoutSeconds(timeoutSeconds)
{
}

QString DiffusionUpstream::samplerName(const QString &sampler)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("ddim"), QStringLiteral("DDIM")},
        {QStringLiteral("plms"), QStringLiteral("PLMS")},
        {QStringLiteral("k_euler"), QStringLiteral("Euler")},
        {QStringLiteral("k_euler_ancestral"), QStringLiteral("Euler a")},
        {QStringLiteral("k_heun"), QStringLiteral("Heun")},
        {QStringLiteral("k_dpm_2"), QStringLiteral("DPM2")},
        {QStringLiteral("k_dpm_2_ancestral"), QStringLiteral("DPM2 a")},
        {QStringLiteral("k_lms"), QStringLiteral("LMS")},
        {QStringLiteral("k_dpmpp_2s_ancestral"), QStringLiteral("DPM++ 2S a")},
        {QStringLiteral("k_dpmpp_2m"), QStringLiteral("DPM++ 2M")},
    };
    return names.value(sampler);
}

QByteArray DiffusionUpstream::body(const GenerationRequest &request, qint64 firstSeed)
{
    QJsonObject json {
        {QStringLiteral("prompt"), request.prompt},
        {QStringLiteral("steps"), request.steps},
        {QStringLiteral("cfg_scale"), request.cfgScale},
        {QStringLiteral("width"), request.width},
        {QStringLiteral("height"), request.height},
        {QStringLiteral("seed"), firstSeed},
        {QStringLiteral("batch_size"), request.samples},
        {QStringLiteral("n_iter"), 1},
    };
    const QString sampler = samplerName(request.sampler);
    if (!sampler.isEmpty())
        json.insert(QStringLiteral("sampler_name"), sampler);
    if (!request.startImage.isNull()) {
        const QByteArray png = PngEncoder::encode(request.startImage, {});
        json.insert(QStringLiteral("init_images"), QJsonArray {QString::fromLatin1(png.toBase64())});
        json.insert(QStringLiteral("denoising_strength"), 0.6);
    }
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

GenerationOutcome DiffusionUpstream::generate(
    const GenerationRequest &request, const QList<qint64> &seeds) const
{
    const QString where = m_server.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    auto failed = [&](const QString &what) {
        return GenerationOutcome::failure(
            QStringLiteral("The diffusion server %1 %2. Please try again later.").arg(where, what));
    };

    const QString origin = m_server.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
        | QUrl::RemoveUserInfo | QUrl::StripTrailingSlash);
    QString prefix = m_server.path();
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    const QString path = prefix
        + (request.startImage.isNull() ? QStringLiteral("/sdapi/v1/txt2img")
                                       : QStringLiteral("/sdapi/v1/img2img"));

    httplib::Client client(origin.toStdString());
    client.set_connection_timeout(std::min(10, m_timeoutSeconds), 0);
    client.set_read_timeout(m_timeoutSeconds, 0);
    client.set_write_timeout(m_timeoutSeconds, 0);
    const QByteArray payload = body(request, seeds.value(0));
    const httplib::Result result
        = client.Post(path.toStdString(), payload.constData(), size_t(payload.size()), "application/json");
    if (!result)
        return failed(describe(result.error(), m_timeoutSeconds));
    if (result->status != 200)
        return failed(QStringLiteral("answered with HTTP status %1").arg(result->status));

    QJsonParseError parseError;
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray::fromStdString(result->body), &parseError);
    const QJsonArray images = document.object().value(QStringLiteral("images")).toArray();
    if (!document.isObject() || images.isEmpty())
        return failed(QStringLiteral("sent no pictures"));

    // Seeds as the upstream reports them (its "info" is JSON inside a string), else ours.
    QList<qint64> usedSeeds = seeds;
    const QJsonObject info
        = QJsonDocument::fromJson(document.object().value(QStringLiteral("info")).toString().toUtf8())
              .object();
    const QJsonArray allSeeds = info.value(QStringLiteral("all_seeds")).toArray();
    if (!allSeeds.isEmpty()) {
        usedSeeds.clear();
        for (const QJsonValue &seed : allSeeds)
            usedSeeds.append(seed.toInteger());
    }

    // Some servers put a grid of the whole batch first: keep the last pictures, one per sample.
    const qsizetype first = std::max<qsizetype>(0, images.size() - request.samples);
    QList<GeneratedPicture> pictures;
    for (qsizetype i = first; i < images.size(); ++i) {
        QString text = images.at(i).toString();
        // Some servers send a data: URL rather than bare base64.
        if (text.startsWith(QLatin1String("data:")))
            text = text.mid(text.indexOf(u',') + 1);
        QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
        const QImage image = QImage::fromData(bytes);
        if (image.isNull())
            return failed(QStringLiteral("sent a picture that cannot be read"));
        if (!bytes.startsWith("\x89PNG"))
            bytes = PngEncoder::encode(image, {});
        const qsizetype index = i - first;
        pictures.append({bytes, usedSeeds.value(index, seeds.value(0) + index)});
    }
    return {pictures, {}};
}
