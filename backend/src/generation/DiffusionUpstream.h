#pragma once

#include "generation/GenerationOutcome.h"
#include "generation/GenerationRequest.h"

#include <QUrl>

// Forwards a generation to a self-hosted diffusion server speaking the common JSON API
// (POST sdapi/v1/txt2img, or img2img with a starting image) and takes its base64 PNG pictures.
class DiffusionUpstream
{
public:
    DiffusionUpstream(const QUrl &server, int timeoutSeconds);

    GenerationOutcome generate(const GenerationRequest &request, const QList<qint64> &seeds) const;

    // The upstream's name for one of our samplers; empty lets the upstream choose.
    static QString samplerName(const QString &sampler);
    // The JSON body sent upstream.
    static QByteArray body(const GenerationRequest &request, qint64 firstSeed);

private:
    QUrl m_server;
    int m_timeoutSeconds;
};
