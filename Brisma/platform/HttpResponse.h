#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QString>
#include <optional>

// The outcome of one HTTP exchange. A transport failure (no connection, time-out, a refused
// plain-HTTP address, a connection lost mid-reply...) has no usable status; otherwise statusCode is
// the server's status, whatever it is, and judging it is the caller's business.
struct HttpResponse
{
    int statusCode = 0; // 0 when no HTTP status arrived
    QString reasonPhrase;
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray body;
    QNetworkReply::NetworkError transportError = QNetworkReply::NoError;
    QString transportErrorDescription; // a sentence for the user when transportError is set

    bool hasTransportError() const { return transportError != QNetworkReply::NoError; }
    std::optional<QByteArray> header(const QByteArray &name) const;
};
