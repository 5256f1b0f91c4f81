/*
 * Turns a message into mail text and uploads it with libcurl over SMTP. send checks the server and
 * addresses first, then has compose build the whole text in memory, which readChunk feeds to
 * libcurl piece by piece. The helpers before the class methods keep header values on one line and
 * encode the subject and body. An empty optional from send means success; otherwise it holds the
 * text of the failure.
 */
#include "platform/ui/SmtpMailSender.h"

#include "platform/CurlLibrary.h"

#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

namespace {

// The composed mail and how much of it libcurl has taken so far. libcurl keeps only a pointer to
// it, so it has to live until easy_perform returns.
struct Upload
{
    QByteArray data;
    qsizetype offset = 0;
};

// Copies as much as fits and advances the offset. With 100 bytes to send and room for 64,
// successive calls return 64, 36 and then 0, which tells libcurl that the upload is complete.
size_t readChunk(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const qsizetype room = static_cast<qsizetype>(size * count);
    const qsizetype left = upload->data.size() - upload->offset;
    const qsizetype chunk = std::min(room, left);
    if (chunk <= 0)
        return 0;
    memcpy(buffer, upload->data.constData() + upload->offset, static_cast<size_t>(chunk));
    upload->offset += chunk;
    return static_cast<size_t>(chunk);
}

// A whole run of line breaks becomes one space, so "Hi\r\nBcc: x" stays a single header value, "Hi
// Bcc: x".
QString headerSafe(const QString &text)
{
    QString result = text;
    result.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    return result.trimmed();
}

// Plain ASCII goes out readable; a character above 126 or a control character other than tab
// switches the whole text to one encoded word. "Grüße" becomes "=?UTF-8?B?R3LDvMOfZQ==?=".
QByteArray encodedHeaderText(const QString &text)
{
    const QString safe = headerSafe(text);
    bool ascii = true;
    for (QChar c : safe) {
        if (c.unicode() > 126 || (c.unicode() < 32 && c != QLatin1Char('\t'))) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return safe.toLatin1();
    return "=?UTF-8?B?" + safe.toUtf8().toBase64() + "?=";
}

// Mail limits base64 lines to 76 characters. 100 bytes encode to 136 characters, giving lines of
// 76 and 60; empty data gives no lines.
QByteArray wrappedBase64(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + "\r\n";
    return lines;
}

} // namespace

// The domain needs a dot, so "me@localhost" is refused. The local part may not contain spaces,
// angle brackets, commas or the other listed separators.
bool SmtpMailSender::isValidAddress(const QString &address)
{
    static const QRegularExpression plain(
        QStringLiteral("^[^\\s@<>(),;:\"\\[\\]\\\\]+@[A-Za-z0-9.-]+\\.[A-Za-z0-9-]+$"));
    return plain.match(address).hasMatch();
}

bool SmtpMailSender::requiresEncryption(const Server &server)
{
    if (server.user.isEmpty() && server.password.isEmpty())
        return false;
    const QHostAddress host(server.url.host());
    const bool loopback
        = server.url.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
    return !loopback;
}

QByteArray SmtpMailSender::compose(const MailMessage &message)
{
    QStringList recipients;
    for (const QString &to : message.to)
        recipients.append(headerSafe(to));
    // The Message-ID needs something after its "@"; "localhost" stands in when the sender has no
    // domain part.
    const QString domain = message.from.section(QLatin1Char('@'), 1).isEmpty()
        ? QStringLiteral("localhost")
        : headerSafe(message.from.section(QLatin1Char('@'), 1));

    QByteArray text;
    // The sign is taken apart from the digits because integer division would lose it for offsets
    // under an hour. An offset of -12600 seconds is -210 minutes and gives "-0330".
    const int offset = message.date.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps day and month names in English, as the mail format requires whatever the
    // user's language.
    text += "Date: "
        + QLocale::c().toString(message.date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1()
        + zone.toLatin1() + "\r\n";
    text += "From: <" + headerSafe(message.from).toUtf8() + ">\r\n";
    text += "To: " + recipients.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    text += "Subject: " + encodedHeaderText(message.subject) + "\r\n";
    text += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@"
        + domain.toUtf8() + ">\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/plain; charset=UTF-8\r\n";
    text += "Content-Transfer-Encoding: base64\r\n";
    // The empty line ends the headers; everything after it is body.
    text += "\r\n";
    QString body = message.body;
    // Existing CRLF pairs are reduced to LF first, otherwise the next step would turn them into CR
    // CR LF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    text += wrappedBase64(body.toUtf8());
    return text;
}

// Everything that can be refused locally is checked before libcurl is touched, so those early
// returns have nothing to release.
std::optional<QString> SmtpMailSender::send(const Server &server, const MailMessage &message)
{
    const QString scheme = server.url.scheme().toLower();
    if (!server.url.isValid() || server.url.host().isEmpty()
        || (scheme != QLatin1String("smtp") && scheme != QLatin1String("smtps")))
        return QStringLiteral("Mail is not set up on this device.");
    if (!isValidAddress(message.from))
        return QStringLiteral("The sender address \"%1\" is not valid.").arg(message.from);
    if (message.to.isEmpty())
        return QStringLiteral("The message has no recipient.");
    for (const QString &to : message.to) {
        if (!isValidAddress(to))
            return QStringLiteral("The address \"%1\" is not valid.").arg(to);
    }

    const CurlApi *lib = CurlLibrary::api();
    if (!lib)
        return QStringLiteral("The message could not be sent: %1").arg(CurlLibrary::errorString());
    CURL *curl = lib->easy_init();
    if (!curl)
        return QStringLiteral("The message could not be sent: the mail client could not start.");

    Upload upload {compose(message)};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Credentials are passed as separate options below. The path is dropped because libcurl would
    // take it as the name to greet the server with.
    const QByteArray url = server.url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath).toUtf8();
    const QByteArray from = "<" + message.from.toUtf8() + ">";
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    curl_slist *recipients = nullptr;
    // slist_append copies the string, so the temporary may go, but the list itself must stay until
    // the transfer is over.
    for (const QString &to : message.to)
        recipients = lib->slist_append(recipients, ("<" + to.toUtf8() + ">").constData());

    lib->easy_setopt(curl, CURLOPT_URL, url.constData());
    lib->easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    lib->easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    lib->easy_setopt(curl, CURLOPT_READFUNCTION, readChunk);
    lib->easy_setopt(curl, CURLOPT_READDATA, &upload);
    lib->easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for timeouts, which is needed because this runs off the
    // main thread.
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    lib->easy_setopt(curl, CURLOPT_TIMEOUT, 90L);
    if (!user.isEmpty())
        lib->easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    if (!password.isEmpty())
        lib->easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // An smtp connection starts in clear and is upgraded. CURLUSESSL_ALL fails the transfer when
    // the upgrade is impossible, while CURLUSESSL_TRY carries on without it. smtps is encrypted
    // from the start and needs no such option.
    if (scheme == QLatin1String("smtp"))
        lib->easy_setopt(curl, CURLOPT_USE_SSL, requiresEncryption(server) ? CURLUSESSL_ALL : CURLUSESSL_TRY);

    // Blocks until the transfer ends or times out; the list and handle are released before the
    // result is looked at, so both outcomes free them.
    const CURLcode code = lib->easy_perform(curl);
    lib->slist_free_all(recipients);
    lib->easy_cleanup(curl);
    if (code == CURLE_OK)
        return std::nullopt;
    // The buffer starts zeroed, so an empty one means libcurl left no specific text and the
    // general description of the code is used.
    const QString detail
        = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(lib->easy_strerror(code));
    return QStringLiteral("The message could not be sent: %1").arg(detail);
}
