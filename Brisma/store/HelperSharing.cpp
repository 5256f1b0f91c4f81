// The sharing, alert and link-shortening operations of Helper, used by the result and idea
// screens. They keep no state between calls.
#include "platform/AddressRule.h"
#include "platform/AlertPresenter.h"
#include "platform/CurlLibrary.h"
#include "platform/DeploymentConfig.h"
#include "platform/Diagnostics.h"
#include "platform/MainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/SharePresenter.h"
#include "store/Helper.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

namespace {

const QStringList sheetExclusions {QStringLiteral("print"), QStringLiteral("postToWeibo"),
    QStringLiteral("addToReadingList"), QStringLiteral("postToVimeo")};

// A short link is a few dozen characters; anything much larger is not one.
constexpr qsizetype largestShortenerReply = 16 * 1024;
constexpr long connectTimeoutSeconds = 15;
constexpr long totalTimeoutSeconds = 30;

struct FetchedText
{
    QString text;
    QString error; // empty on success
};

size_t appendBody(char *data, size_t size, size_t count, void *target)
{
    auto *body = static_cast<QByteArray *>(target);
    const size_t length = size * count;
    if (body->size() + qsizetype(length) > largestShortenerReply)
        return 0; // makes curl stop with a write error
    body->append(data, qsizetype(length));
    return length;
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The shortener's answer when it is usable as a link: ASCII text that reads as an http(s)
// address. A service that answers "Error" with a success status must not end up shared.
std::optional<QString> shortLinkIn(const QByteArray &body)
{
    if (!isAscii(body))
        return std::nullopt;
    const QString text = QString::fromLatin1(body).trimmed();
    const QUrl link(text, QUrl::StrictMode);
    if (text.isEmpty() || !link.isValid() || link.host().isEmpty()
        || (link.scheme() != QLatin1String("https") && link.scheme() != QLatin1String("http")))
        return std::nullopt;
    return text;
}

// Blocks the calling (background) thread until the service has answered or timed out.
FetchedText fetchShortLink(const QByteArray &address)
{
    const CurlApi *lib = CurlLibrary::api();
    if (!lib)
        return {QString(), QStringLiteral("The link could not be shortened: %1").arg(CurlLibrary::errorString())};
    CURL *curl = lib->easy_init();
    if (!curl)
        return {QString(), QStringLiteral("The link could not be shortened: no HTTP client is available.")};

    QByteArray body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    lib->easy_setopt(curl, CURLOPT_URL, address.constData());
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request is never redirected to a plain one.
    lib->easy_setopt(
        curl, CURLOPT_REDIR_PROTOCOLS_STR, address.startsWith("https:") ? "https" : "http,https");
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    lib->easy_setopt(curl, CURLOPT_TIMEOUT, totalTimeoutSeconds);
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &body);

    const CURLcode result = lib->easy_perform(curl);
    long status = 0;
    lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    lib->easy_cleanup(curl);

    if (result != CURLE_OK) {
        const QString reason
            = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(lib->easy_strerror(result));
        return {QString(), QStringLiteral("The link could not be shortened: %1.").arg(reason)};
    }
    if (status < 200 || status > 299)
        return {QString(),
            QStringLiteral("The link could not be shortened: the service answered with status %1.")
                .arg(status)};
    const std::optional<QString> link = shortLinkIn(body);
    if (!link)
        return {QString(),
            QStringLiteral("The link could not be shortened: the service did not answer with a link.")};
    return {*link, QString()};
}

// The shortener's create address with the long link in its "url" query item. The link is
// percent-encoded, so that its own "&", "#" or "+" cannot change the request.
QUrl shortenerRequest(const QUrl &endpoint, const QString &longLink)
{
    if (!endpoint.isValid() || endpoint.host().isEmpty()
        || (endpoint.scheme() != QLatin1String("https") && endpoint.scheme() != QLatin1String("http")))
        return QUrl();
    QString query = endpoint.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        query += QLatin1Char('&');
    query += QStringLiteral("url=") + QString::fromLatin1(QUrl::toPercentEncoding(longLink));
    QUrl request = endpoint;
    request.setFragment(QString());
    request.setQuery(query, QUrl::StrictMode);
    return request.isValid() ? request : QUrl();
}

void initialiseCurlOnce()
{
    // Loading also initialises it, once, here on the main thread before a worker uses it.
    CurlLibrary::api();
}

bool onMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Hands work from a background thread to the main thread's event loop. (The main queue's test
// double is driven by the test's thread alone, so background threads do not post to it.)
void toMainThread(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace

void Helper::shareItems(bool isImage, const QString &text, const QImage &image,
    std::function<void(const QString &activityType, bool completed)> completion)
{
    ShareRequest request;
    if (isImage) {
        request.image = image;
        if (!text.isEmpty())
            request.text = text;
    } else {
        request.text = text;
    }
    request.excludedActivityTypes = sheetExclusions;
    request.completion = std::move(completion);
    PlatformServices::shareSheet().present(request);
}

void Helper::showErrorAlert(const QString &message)
{
    if (!onMainThread()) {
        toMainThread([message] { showErrorAlert(message); });
        return;
    }
    AlertRequest alert;
    alert.title = QStringLiteral("Error");
    alert.message = message;
    alert.actions.append(AlertAction {QStringLiteral("OK"), AlertAction::Style::Default, {}});
    PlatformServices::alerts().present(alert);
    qCDebug(lcDiagnostics).noquote() << "Error:" << message;
}

void Helper::shortenLink(
    const QString &longLink, QObject *context, std::function<void(const QString &)> completion)
{
    const QUrl request = shortenerRequest(DeploymentConfig::current().linkShortenerUrl, longLink);
    if (!request.isValid()) {
        showErrorAlert(QStringLiteral("Error: doesn't seem to be a valid URL"));
        return;
    }

    // Called with a context, the completion (and its alert) are dropped once the context is gone.
    const bool bound = context != nullptr;
    const QPointer<QObject> guard(context);
    const auto finish = [=](const FetchedText &fetched) {
        if (bound && !guard)
            return;
        if (!fetched.error.isEmpty()) {
            showErrorAlert(fetched.error);
            completion(longLink);
            return;
        }
        completion(fetched.text);
    };

    if (const std::optional<QString> refusal = AddressRule::refusalOf(request)) {
        MainQueue::shared().async(QCoreApplication::instance(), [=] {
            finish({QString(), QStringLiteral("The link could not be shortened: %1").arg(*refusal)});
        });
        return;
    }

    initialiseCurlOnce();
    const QByteArray address = request.toEncoded();
    QThreadPool::globalInstance()->start([address, finish] {
        const FetchedText fetched = fetchShortLink(address);
        toMainThread([finish, fetched] { finish(fetched); });
    });
}

QString Helper::ideaShareText(const std::optional<QString> &link)
{
    const QString address = link ? *link : DeploymentConfig::current().storePageUrl.toString();
    return QStringLiteral("Made with Tolvane\n") + address;
}
