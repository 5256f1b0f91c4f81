#pragma once

#include "generation/EngineMap.h"
#include "generation/GenerationOutcome.h"
#include "generation/GenerationRequest.h"
#include "generation/PictureMaker.h"

#include <QUrl>
#include <memory>

namespace httplib {
class Client;
}

// Forwards a generation to a self-hosted diffusion server speaking the common JSON API (POST
// sdapi/v1/txt2img, or img2img with a starting image) and takes its base64 PNG pictures. While the
// server works, its progress endpoint is read for the job's progress; a cancelled job is stopped
// through its interrupt endpoint. One job at a time per server: that is how these servers work,
// and what their progress endpoint describes.
class DiffusionUpstream : public PictureMaker
{
public:
    struct Timing
    {
        int timeoutSeconds = 1800; // the longest a generation may take
        int progressIntervalMilliseconds = 1000; // how often progress is read
        int stallMilliseconds = 60'000; // a server whose progress endpoint is silent this long has stopped
    };

    // `engines`, when given, chooses the model of every request; it must outlive the upstream.
    DiffusionUpstream(const QUrl &server, Timing timing, const EngineMap *engines = nullptr);

    GenerationOutcome make(GenerationJob &job) override;
    QString name() const override;

    // The upstream's name for one of our samplers; empty when it has none.
    static QString samplerName(const QString &sampler);
    // The JSON body sent upstream: the engine's defaults, then the request's own fields, and the
    // model as a per-request settings override.
    static QByteArray body(
        const GenerationRequest &request, qint64 firstSeed, const EngineMap::Mapping *mapping);

private:
    QString origin() const;
    QString path(const char *endpoint) const;
    // Reads the progress endpoint into the job; false when the server did not answer.
    bool readProgress(httplib::Client &client, GenerationJob &job) const;
    void interrupt() const;
    GenerationOutcome pictures(const std::string &reply, const GenerationJob &job) const;

    QUrl m_server;
    Timing m_timing;
    const EngineMap *m_engines;
};
