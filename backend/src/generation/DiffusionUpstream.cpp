/*
 * Turns a generation request into one blocking HTTP call to a diffusion server and its reply into
 * pictures. The make() method builds the JSON body, posts it from a second thread, and meanwhile
 * polls the progress endpoint on its own thread with a separate client. Cancelling or a silent
 * progress endpoint stops the posting client, which ends the call early. Afterwards the order of
 * the checks decides what is reported: cancelled, stalled, transport error, HTTP status, then the
 * content of the reply.
 */
#include "generation/DiffusionUpstream.h"

#include "generation/GenerationJob.h"
#include "paint/PngEncoder.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <future>
#include <httplib.h>

namespace {

// Gives only the end of a sentence, because make() puts the server's name in front and a request
// to try again later behind it.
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

DiffusionUpstream::DiffusionUpstream(const QUrl &server, Timing timing, const EngineMap *engines)
    : m_server(server)
    , m_timing(timing)
    , m_engines(engines)
{
}

QString DiffusionUpstream::name() const
{
    // The user name, password, query and fragment are left out, since this name ends up in
    // messages.
    return QStringLiteral("The diffusion server %1")
        .arg(m_server.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment));
}

QString DiffusionUpstream::samplerName(const QString &sampler)
{
    static const QHash<QString, QString> names = {
        // The servers' own default when the user leaves the choice to us.
        {QStringLiteral("Automatic"), QStringLiteral("Euler a")},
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
    // A sampler missing from the table gives an empty string, not an error.
    return names.value(sampler);
}

QByteArray DiffusionUpstream::body(
    const GenerationRequest &request, qint64 firstSeed, const EngineMap::Mapping *mapping)
{
    // Starts from the engine's defaults and inserts the request's fields afterwards, so a field
    // present in both ends up with the request's value.
    QJsonObject json = mapping ? mapping->defaults : QJsonObject();
    const bool automatic = request.sampler == QLatin1String("Automatic");
    // "Automatic" gives way to a sampler set in the engine's defaults: with "DDIM" there,
    // "Automatic" sends "DDIM" while "k_euler" still sends "Euler". Without such a default,
    // "Automatic" sends "Euler a".
    if (!automatic || !json.contains(QStringLiteral("sampler_name")))
        json.insert(QStringLiteral("sampler_name"), samplerName(request.sampler));
    json.insert(QStringLiteral("prompt"), request.prompt);
    json.insert(QStringLiteral("steps"), request.steps);
    json.insert(QStringLiteral("cfg_scale"), request.cfgScale);
    json.insert(QStringLiteral("width"), request.width);
    json.insert(QStringLiteral("height"), request.height);
    json.insert(QStringLiteral("seed"), firstSeed);
    // One picture after the other: the progress endpoint then tells which picture is being made,
    // and a modest card is not asked to hold eight large pictures at once.
    json.insert(QStringLiteral("batch_size"), 1);
    // The count of pictures goes here rather than into the batch size, so 4 samples become 4
    // rounds of one picture.
    json.insert(QStringLiteral("n_iter"), request.samples);
    if (mapping) {
        // Merged into any override settings from the defaults, so their other keys survive; only
        // the model entry is replaced.
        QJsonObject overrides = json.value(QStringLiteral("override_settings")).toObject();
        overrides.insert(QStringLiteral("sd_model_checkpoint"), mapping->model);
        json.insert(QStringLiteral("override_settings"), overrides);
        // Keep the model loaded: switching back after every request would double the load time.
        json.insert(QStringLiteral("override_settings_restore_afterwards"), false);
    }
    if (!request.startImage.isNull()) {
        const QByteArray png = PngEncoder::encode(request.startImage, {});
        json.insert(QStringLiteral("init_images"), QJsonArray {QString::fromLatin1(png.toBase64())});
        // The strength is sent only along with a starting image, and a value in the engine's
        // defaults takes precedence over 0.6.
        if (!json.contains(QStringLiteral("denoising_strength")))
            json.insert(QStringLiteral("denoising_strength"), 0.6);
    }
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

QString DiffusionUpstream::origin() const
{
    // The HTTP client is built from scheme, host and port only; the path part of the server's URL
    // is added to each request by path().
    return m_server.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
        | QUrl::RemoveUserInfo | QUrl::StripTrailingSlash);
}

QString DiffusionUpstream::path(const char *endpoint) const
{
    // Trailing slashes are removed because each endpoint begins with one: a server path of "/sd/"
    // gives "/sd/sdapi/v1/txt2img", and a bare "/" gives "/sdapi/v1/txt2img".
    QString prefix = m_server.path();
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    return prefix + QLatin1String(endpoint);
}

bool DiffusionUpstream::readProgress(httplib::Client &client, GenerationJob &job) const
{
    const httplib::Result result
        = client.Get(path("/sdapi/v1/progress?skip_current_image=true").toStdString());
    // No reply, another status, or a body that is not a non-empty JSON object all count as
    // silence, which make() measures against the stall limit.
    if (!result || result->status != 200)
        return false;
    const QJsonObject progress = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
    if (progress.isEmpty())
        return false;
    const QJsonObject state = progress.value(QStringLiteral("state")).toObject();
    const int jobCount = state.value(QStringLiteral("job_count")).toInt();
    const int jobNumber = state.value(QStringLiteral("job_no")).toInt();
    // A missing estimate becomes -1, so it is treated like zero below and the job is told that no
    // estimate exists.
    const double eta = progress.value(QStringLiteral("eta_relative")).toDouble(-1.0);
    // Before the server has begun, or after it has finished, it reports no job.
    if (jobCount <= 0)
        return true;
    // The server's job number counts from 0 and the reported one from 1: job_no 0 with job_count 4
    // is reported as picture 1 of 4.
    job.reportProgress(progress.value(QStringLiteral("progress")).toDouble(), jobNumber + 1, jobCount,
        eta > 0 ? std::optional<double>(eta) : std::nullopt);
    return true;
}

void DiffusionUpstream::interrupt() const
{
    // Uses a client of its own, because the one in make() is occupied by the generation call. The
    // short timeouts keep a cancel from hanging on a dead server, and the reply is ignored.
    httplib::Client client(origin().toStdString());
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(2, 0);
    client.set_write_timeout(2, 0);
    client.Post(path("/sdapi/v1/interrupt").toStdString(), "", 0, "application/json");
}

GenerationOutcome DiffusionUpstream::make(GenerationJob &job)
{
    const GenerationRequest &request = job.request();
    // Without an engine map the request goes out with no model override, and the server uses
    // whatever model it has. With a map, an engine missing from it is refused before anything is
    // sent.
    const EngineMap::Mapping *mapping = m_engines ? m_engines->find(request.engine) : nullptr;
    if (m_engines && !mapping)
        return GenerationOutcome::failure(
            QStringLiteral("The engine %1 is not set up here.").arg(request.engine));

    // Shared between the posting thread and the interrupt callback, so the client lives as long as
    // either still holds it.
    auto client = std::make_shared<httplib::Client>(origin().toStdString());
    // Connecting gets at most 10 seconds even when a generation may take 1800; a shorter overall
    // timeout, such as 5, applies to connecting as well.
    client->set_connection_timeout(std::min(10, m_timing.timeoutSeconds), 0);
    client->set_read_timeout(m_timing.timeoutSeconds, 0);
    client->set_write_timeout(m_timing.timeoutSeconds, 0);
    const std::string target
        = path(request.startImage.isNull() ? "/sdapi/v1/txt2img" : "/sdapi/v1/img2img").toStdString();
    const QByteArray payload = body(request, job.seeds().value(0), mapping);
    // The target and payload are captured by value, so the thread does not depend on this
    // function's locals.
    std::future<httplib::Result> answer = std::async(std::launch::async, [client, target, payload] {
        return client->Post(target, payload.constData(), size_t(payload.size()), "application/json");
    });

    job.setInterrupt([this, client] {
        interrupt();
        client->stop();
    });
    if (job.shouldStop())
        client->stop();

    httplib::Client progressClient(origin().toStdString());
    // A single poll waits between 1 and 5 seconds: a stall limit of 60000 ms gives 5, 2500 ms
    // gives 2, and 500 ms gives 1.
    const int pollSeconds = std::max(1, std::min(5, m_timing.stallMilliseconds / 1000));
    progressClient.set_connection_timeout(pollSeconds, 0);
    progressClient.set_read_timeout(pollSeconds, 0);
    auto lastAnswer = std::chrono::steady_clock::now();
    bool stalled = false;
    // At least 1 ms, since an interval of zero would make the loop below spin without pause.
    const auto interval = std::chrono::milliseconds(std::max(1, m_timing.progressIntervalMilliseconds));
    while (answer.wait_for(interval) != std::future_status::ready) {
        // Once stopped, the loop only waits for the posting thread to end; polling further could
        // report progress for a job that is already over.
        if (stalled || job.shouldStop())
            continue;
        if (readProgress(progressClient, job)) {
            // Any readable answer restarts the stall clock, even one that reports no job, so a
            // server still loading a model is not taken for dead.
            lastAnswer = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastAnswer
            > std::chrono::milliseconds(m_timing.stallMilliseconds)) {
            stalled = true;
            client->stop();
        }
    }
    // The callback holds this object and the client, so it is removed before the function returns.
    job.setInterrupt(nullptr);
    const httplib::Result result = answer.get();

    // Checked before the result, because stopping the client makes the call fail and a cancel
    // would otherwise be reported as a server fault. The stall check comes before the transport
    // error for the same reason.
    if (job.shouldStop())
        return GenerationOutcome::failure(QStringLiteral("The generation was cancelled."));
    auto fault = [&](const QString &what) {
        return GenerationOutcome::fault(QStringLiteral("%1 %2. Please try again later.").arg(name(), what));
    };
    if (stalled)
        return fault(QStringLiteral("stopped answering"));
    if (!result)
        return fault(describe(result.error(), m_timing.timeoutSeconds));
    if (result->status >= 400 && result->status < 500) {
        // The server understood and refused this request (an unknown model, say): another server
        // would refuse it too.
        return GenerationOutcome::failure(QStringLiteral("%1 refused the request (HTTP status %2). Please "
                                                         "check the engine and sampler.")
                                              .arg(name())
                                              .arg(result->status));
    }
    // Whatever is neither 200 nor in the 400s lands here, for instance 503, and is reported as
    // trouble with this server rather than with the request.
    if (result->status != 200)
        return fault(QStringLiteral("answered with HTTP status %1").arg(result->status));
    GenerationOutcome outcome = pictures(result->body, job);
    // The error from pictures() is a sentence ending such as "sent no pictures", which fault()
    // completes with the server's name.
    if (!outcome.ok())
        return fault(outcome.error);
    return outcome;
}

GenerationOutcome DiffusionUpstream::pictures(const std::string &reply, const GenerationJob &job) const
{
    const GenerationRequest &request = job.request();
    const QList<qint64> &seeds = job.seeds();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(reply), &parseError);
    const QJsonArray images = document.object().value(QStringLiteral("images")).toArray();
    if (!document.isObject() || images.isEmpty())
        return GenerationOutcome::failure(QStringLiteral("sent no pictures"));

    // Seeds as the upstream reports them (its "info" is JSON inside a string), else ours.
    QList<qint64> usedSeeds = seeds;
    // A missing or unreadable "info" yields an empty object, so the job's own seeds stay in use.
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
        // Decoding proves that the bytes really are a picture; one unreadable picture rejects the
        // whole reply.
        const QImage image = QImage::fromData(bytes);
        if (image.isNull())
            return GenerationOutcome::failure(QStringLiteral("sent a picture that cannot be read"));
        // Bytes that are already PNG are passed on unchanged, along with any text stored in them;
        // other formats are encoded again as PNG.
        if (!bytes.startsWith("\x89PNG"))
            bytes = PngEncoder::encode(image, {});
        const qsizetype index = i - first;
        // Seeds are matched by position among the kept pictures. If the list is too short, the
        // seed is counted up from the job's first: with 100 as the first, index 2 gets 102.
        pictures.append({bytes, usedSeeds.value(index, seeds.value(0) + index)});
    }
    return {pictures, {}};
}
