#include "platform/HttpTask.h"

#include "platform/AddressRule.h"

#include <QLocale>
#include <QNetworkReply>
#include <QTimer>

namespace {

constexpr qint64 readBufferBytes = 1024 * 1024;
// Up to this size a body grows as it arrives; past it, it is given the room it may need at once.
constexpr qint64 growStepBytes = 1024 * 1024;

// The server answered with a status that Qt reports as an error (4xx, 5xx): not a transport
// failure, the status carries the meaning.
bool isStatusError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= 201 && code <= 299) || code == QNetworkReply::ProtocolInvalidOperationError
        || (code >= 401 && code <= 499);
}

QString describe(QNetworkReply::NetworkError error, const QString &clientText)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Could not connect to the server.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("A server with the specified hostname could not be found.");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("The request timed out.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("The network connection was lost.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("A secure connection to the server could not be made.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("The Internet connection appears to be offline.");
    default:
        return clientText;
    }
}

} // namespace

HttpTask::HttpTask(QNetworkReply *reply, qint64 maximumBytes, QObject *parent)
    : QObject(parent)
    , m_reply(reply)
    , m_maximumBytes(maximumBytes)
{
    reply->setParent(this);
    // Without a bound Qt's network thread reads as fast as the peer sends and queues it all for
    // this thread: an endless reply fills memory long before the size check below sees it.
    reply->setReadBufferSize(readBufferBytes);
    // A request with a body (the generation form) starts only from the event loop, after this
    // constructor, and Qt tells its network thread about the bound only from that start on: set
    // now, it never got there, and an endless reply to an upload was read without limit. Set
    // again once the start has run (it was queued before this), the bound holds for every reply.
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(readBufferBytes); }, Qt::QueuedConnection);
    // Qt closes every exchange with a (0, 0) report, upload or not; it carries no progress.
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 bytesSent, qint64 bytesTotal) {
        if (bytesTotal > 0)
            Q_EMIT uploadProgress(bytesSent, bytesTotal);
    });
    connect(reply, &QNetworkReply::redirected, this, &HttpTask::onRedirected);
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpTask::takeBody);
    connect(reply, &QNetworkReply::readyRead, this, &HttpTask::takeBody);
    connect(reply, &QNetworkReply::finished, this, &HttpTask::onReplyFinished);
}

HttpTask::HttpTask(QNetworkReply::NetworkError error, const QString &description, QObject *parent)
    : QObject(parent)
{
    HttpResponse response;
    response.transportError = error;
    response.transportErrorDescription = description;
    QTimer::singleShot(0, this, [this, response] { finish(response); });
}

QString HttpTask::tooLargeDescription(qint64 maximumBytes)
{
    return QStringLiteral("The server's reply is too large (over %1) and was not accepted.")
        .arg(QLocale::c().formattedDataSize(maximumBytes, 0, QLocale::DataSizeIecFormat));
}

void HttpTask::refuse(QNetworkReply::NetworkError error, const QString &description)
{
    if (!m_reply || m_refusal)
        return;
    m_refusal = HttpResponse();
    m_refusal->transportError = error;
    m_refusal->transportErrorDescription = description;
    m_reply->abort();
}

void HttpTask::onRedirected(const QUrl &url)
{
    // A redirect is a new request: it obeys the same address rule as the first one.
    if (!m_reply)
        return;
    if (const auto refusal = AddressRule::refusalOf(url)) {
        refuse(QNetworkReply::InsecureRedirectError, *refusal);
        return;
    }
    Q_EMIT m_reply->redirectAllowed();
}

void HttpTask::takeBody()
{
    // The body is taken as it arrives, so that its size is known exactly: an announced length
    // ends the exchange before anything is read, a reply without one (chunked) as soon as what
    // arrived passes the limit.
    if (!m_reply || m_refusal)
        return;
    if (!m_reply->isOpen())
        return; // aborted: nothing more is read
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && announced.toLongLong() > m_maximumBytes) {
        refuse(QNetworkReply::UnknownContentError, tooLargeDescription(m_maximumBytes));
        return;
    }
    // Looked at before it is taken: a body never grows past the limit, not even for a moment.
    const qint64 needed = m_body.size() + m_reply->bytesAvailable();
    if (needed > m_maximumBytes) {
        m_body.clear();
        m_body.squeeze();
        refuse(QNetworkReply::UnknownContentError, tooLargeDescription(m_maximumBytes));
        return;
    }
    // A large body gets its room at once: grown step by step it is copied each time, and for a
    // moment held twice. Pages of the room that are never written take no memory.
    if (needed > m_body.capacity() && needed > growStepBytes)
        m_body.reserve(announced.isValid() ? announced.toLongLong() : m_maximumBytes);
    m_body.append(m_reply->readAll());
}

void HttpTask::onReplyFinished()
{
    takeBody();
    if (m_refusal) {
        finish(*m_refusal);
        return;
    }
    HttpResponse response;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = m_reply->error();
    const int statusCode = status.isValid() ? status.toInt() : 0;
    // A status outside 2xx carries the meaning whatever Qt makes of it; a 2xx reply counts only
    // when it arrived whole.
    const bool successful = statusCode >= 200 && statusCode <= 299;
    if (status.isValid() && (!successful || error == QNetworkReply::NoError || isStatusError(error))) {
        response.statusCode = statusCode;
        response.reasonPhrase = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        response.headers = m_reply->rawHeaderPairs();
        response.body = std::move(m_body);
    } else {
        response.transportError
            = error == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError : error;
        response.transportErrorDescription = describe(response.transportError, m_reply->errorString());
    }
    finish(response);
}

void HttpTask::abort()
{
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

void HttpTask::finish(const HttpResponse &response)
{
    Q_EMIT finished(response);
    deleteLater();
}
