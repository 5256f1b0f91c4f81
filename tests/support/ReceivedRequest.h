#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// One part of a multipart/form-data body, as the server parsed it.
struct ReceivedPart
{
    QString name;
    QString fileName; // empty when the part has none
    QString contentType; // empty when the part has none
    QByteArray content;
};

// What a ScriptedHttpServer received for one request.
struct ReceivedRequest
{
    QByteArray method;
    QString path; // without the query, e.g. "/api/data/styles"
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body; // raw body; empty for multipart bodies, which land in parts
    QList<ReceivedPart> parts; // multipart/form-data parts in the order they were sent
    bool isMultipart = false;

    // The first header of that name, compared without case; nothing when absent.
    std::optional<QByteArray> header(const QByteArray &name) const
    {
        for (const auto &[key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return std::nullopt;
    }

    // The first part of that name; nothing when absent.
    std::optional<ReceivedPart> part(const QString &name) const
    {
        for (const ReceivedPart &candidate : parts) {
            if (candidate.name == name)
                return candidate;
        }
        return std::nullopt;
    }
};
