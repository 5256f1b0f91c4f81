#pragma once

#include "async/AsyncCredentials.h"

#include <QByteArray>
#include <QString>

class Catalogue;
class GenerationService;

// The asynchronous text-to-image service: takes a prompt and a style name from a client that
// proves itself with the API key and client flag, makes one picture and answers a CutOutModel
// with code, msg, time, data, success and images.
class AsyncTextToImageService
{
public:
    AsyncTextToImageService(
        AsyncCredentials credentials, const Catalogue &catalogue, GenerationService &generation);

    struct Reply
    {
        int status = 200;
        QByteArray json;
    };

    Reply submit(const QString &apiKeyHeader, const QString &cookieHeader, const QByteArray &body,
        const QString &base);

private:
    static Reply failure(int status, const QString &message);

    AsyncCredentials m_credentials;
    const Catalogue &m_catalogue;
    GenerationService &m_generation;
};
