#pragma once

#include "generation/DiffusionUpstream.h"
#include "generation/FormFields.h"
#include "generation/GenerationLimiter.h"
#include "generation/GenerationRequest.h"

#include <QByteArray>
#include <QString>
#include <memory>

class PictureStore;
struct BackendConfig;

// Makes the pictures of a generation request (here, or on the configured diffusion server),
// stores them and writes the reply: a CutOutModel listing one image per picture, or success false
// with the reason.
class GenerationService
{
public:
    GenerationService(const BackendConfig &config, PictureStore &store);

    struct Reply
    {
        int status = 200;
        QByteArray json;
    };

    // `base` is the public base URL ("http://host:port/") the picture addresses start with.
    Reply generate(const FormFields &form, const QString &base);
    Reply generate(const GenerationRequest &request, const QString &base);

    static QByteArray failure(const QString &reason);

private:
    PictureStore &m_store;
    GenerationLimiter m_limiter;
    std::unique_ptr<DiffusionUpstream> m_upstream;
};
