#include "platform/HttpSession.h"

#include "platform/NetworkHost.h"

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
    m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

HttpSession::~HttpSession() = default;

HttpSession &HttpSession::shared()
{
    static HttpSession *session = new HttpSession(QCoreApplication::instance());
    return *session;
}

std::optional<QString> HttpSession::refusalOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("The address \"%1\" is not valid.").arg(url.toDisplayString());
    if (scheme == QLatin1String("https"))
        return std::nullopt;
    if (scheme == QLatin1String("http")) {
        if (NetworkHost::isLoopback(url.host()) || NetworkHost::isLocalNetwork(url.host()))
            return std::nullopt;
        return QStringLiteral("A secure connection is required: %1 may only be reached over HTTPS.")
            .arg(url.host());
    }
    return QStringLiteral("The address \"%1\" does not use HTTP.").arg(url.toDisplayString());
}

HttpTask *HttpSession::send(const QByteArray &method, QNetworkRequest request, QIODevice *body)
{
    if (const auto refusal = refusalOf(request.url()))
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
    return track(new HttpTask(reply, this));
}

HttpTask *HttpSession::send(const QByteArray &method, QNetworkRequest request, const QByteArray &body)
{
    auto *buffer = new QBuffer;
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    HttpTask *task = send(method, request, body.isEmpty() ? nullptr : buffer);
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
