/*
 * Builds the link in two parts: recipients joined by commas, then subject and body as fields after
 * a question mark. Empty parts are left out, so an empty request gives just "mailto:".
 */
#include "platform/ui/MailtoLink.h"

namespace {

QByteArray encoded(const QString &text)
{
    // Only unreserved characters stay as they are, so no value can end the field it is in.
    return QUrl::toPercentEncoding(text);
}

} // namespace

QUrl MailtoLink::url(const MailComposeRequest &request)
{
    QByteArrayList recipients;
    for (const QString &recipient : request.recipients) {
        const QString trimmed = recipient.trimmed();
        // A comma inside a recipient becomes %2C, so it cannot split the list.
        if (!trimmed.isEmpty())
            recipients.append(QUrl::toPercentEncoding(trimmed, "@"));
    }
    QByteArrayList fields;
    if (!request.subject.isEmpty())
        fields.append("subject=" + encoded(request.subject));
    if (!request.body.isEmpty()) {
        QString body = request.body;
        // Reducing CRLF first keeps the next step from turning it into CR CR LF.
        body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        fields.append("body=" + encoded(body));
    }
    QByteArray link = "mailto:" + recipients.join(',');
    if (!fields.isEmpty())
        link += '?' + fields.join('&');
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}
