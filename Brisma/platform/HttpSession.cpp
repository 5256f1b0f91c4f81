/*
 * Turns a request into an HttpTask: the address is checked, the time-out, user agent and
 * certificate check are set, and the reply goes to a task that is counted until destroyed. A
 * refused address also yields a task, one that fails later from the event loop, so callers handle
 * both cases alike.
 */
#include "platform/HttpSession.h"

#include "platform/AddressRule.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>

namespace {

QString userAgent()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("Brisma") : QStringLiteral("Brisma/") + version;
}

} // namespace

HttpSession::HttpSession(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    // Each redirect waits for redirectAllowed(), which HttpTask emits after checking the new
    // address.
    m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

HttpSession::~HttpSession() = default;

HttpSession &HttpSession::shared()
{
    // The application object must exist before the first call, as it becomes the parent that
    // deletes the session.
    static HttpSession *session = new HttpSession(QCoreApplication::instance());
    return *session;
}

HttpTask *HttpSession::send(const QByteArray &method, QNetworkRequest request, QIODevice *body)
{
    if (const auto refusal = AddressRule::refusalOf(request.url()))
        return track(new HttpTask(QNetworkReply::ProtocolUnknownError, *refusal, this));

    request.setTransferTimeout(m_idleTimeout);
    if (!request.hasRawHeader("User-Agent"))
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
#if QT_CONFIG(ssl)
    QSslConfiguration tls = request.sslConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
#endif
    QNetworkReply *reply = m_manager->sendCustomRequest(request, method, body);
    return track(new HttpTask(reply, m_maximumReplyBytes, this));
}

HttpTask *HttpSession::send(const QByteArray &method, QNetworkRequest request, const QByteArray &body)
{
    auto *buffer = new QBuffer;
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    HttpTask *task = send(method, request, body.isEmpty() ? nullptr : buffer);
    // The exchange reads from the buffer while it runs, so the task owns it, and a refused request
    // frees it the same way.
    buffer->setParent(task);
    return task;
}

HttpTask *HttpSession::track(HttpTask *task)
{
    ++m_activeTasks;
    // The task deletes itself after its finished handlers have run, so the count drops only then.
    connect(task, &QObject::destroyed, this, [this] { --m_activeTasks; });
    return task;
}
