#pragma once

#include "generation/GenerationRequest.h"

#include <QByteArray>
#include <QList>
#include <optional>

// A generation request as the job queue keeps it: the fields and the seeds chosen when it was
// accepted (so a job run again after a restart makes the same pictures) as JSON, and the starting
// picture as PNG beside it.
class StoredRequest
{
public:
    struct Decoded
    {
        GenerationRequest request;
        QList<qint64> seeds;
    };

    static QByteArray encode(const GenerationRequest &request, const QList<qint64> &seeds);
    static QByteArray encodeStartImage(const GenerationRequest &request);
    // Nothing when the bytes are not a request this backend wrote.
    static std::optional<Decoded> decode(const QByteArray &fields, const QByteArray &startImage);
};
