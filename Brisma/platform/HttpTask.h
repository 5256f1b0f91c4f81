#pragma once

#include "platform/HttpResponse.h"

#include <QObject>
#include <QPointer>

class QNetworkReply;

// One request in flight. Emits finished exactly once, always from the event loop (never inside
// the call that started it), then deletes itself.
class HttpTask : public QObject
{
    Q_OBJECT

public:
    // Follows reply to its end; the task takes ownership of it. A body larger than maximumBytes
    // ends the exchange with a transport failure.
    HttpTask(QNetworkReply *reply, qint64 maximumBytes, QObject *parent = nullptr);

    // The failure a reply larger than maximumBytes ends with.
    static QString tooLargeDescription(qint64 maximumBytes);
    // A request refused before it was sent: finishes with this transport failure.
    HttpTask(QNetworkReply::NetworkError error, const QString &description, QObject *parent = nullptr);

    // Stops the exchange; finished still follows, as a transport failure.
    void abort();

Q_SIGNALS:
    void uploadProgress(qint64 bytesSent, qint64 bytesTotal);
    void finished(const HttpResponse &response);

private:
    void onReplyFinished();
    void onRedirected(const QUrl &url);
    void takeBody();
    void refuse(QNetworkReply::NetworkError error, const QString &description);
    void finish(const HttpResponse &response);

    QPointer<QNetworkReply> m_reply;
    std::optional<HttpResponse> m_refusal;
    qint64 m_maximumBytes = 0;
    QByteArray m_body;
};
