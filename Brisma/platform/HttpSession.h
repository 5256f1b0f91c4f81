#pragma once

#include "platform/HttpTask.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <optional>

class QIODevice;
class QNetworkAccessManager;

// An HTTP session with the phone platform's default behaviour: a request that transfers nothing
// for 60 s fails with a time-out, TLS certificates are verified, and plain HTTP is refused except
// to this device and the local network. Lives on the main thread; replies arrive through the event
// loop. Every address passes AddressRule.
class HttpSession : public QObject
{
    Q_OBJECT

public:
    static constexpr int idleTimeoutMilliseconds = 60'000;

    explicit HttpSession(QObject *parent = nullptr);
    ~HttpSession() override;

    // The process-wide session for calls that are not the backend's (the asynchronous service).
    static HttpSession &shared();

    // body, when given, must stay open and alive until the task has finished.
    HttpTask *send(const QByteArray &method, QNetworkRequest request, QIODevice *body = nullptr);
    HttpTask *send(const QByteArray &method, QNetworkRequest request, const QByteArray &body);

    // How long a request may transfer nothing before it fails; tests shorten it.
    void setIdleTimeout(int milliseconds) { m_idleTimeout = milliseconds; }

    // Tasks started and not yet finished (their finished handlers included).
    int activeTaskCount() const { return m_activeTasks; }

    // The largest reply body a request may receive before it fails; a reply that says or turns
    // out to be larger is cut off, so a hostile or broken server cannot exhaust memory.
    static constexpr qint64 defaultMaximumReplyBytes = 32 * 1024 * 1024;
    // Pictures may be larger than any catalogue or generation reply.
    static constexpr qint64 maximumPictureReplyBytes = 64 * 1024 * 1024;
    void setMaximumReplyBytes(qint64 bytes) { m_maximumReplyBytes = bytes; }

private:
    HttpTask *track(HttpTask *task);

    QNetworkAccessManager *m_manager;
    int m_activeTasks = 0;
    int m_idleTimeout = idleTimeoutMilliseconds;
    qint64 m_maximumReplyBytes = defaultMaximumReplyBytes;
};
