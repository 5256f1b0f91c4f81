/*
 * Decides from the URL's text alone whether it may be requested, answering with the reason for a
 * refusal. The checks narrow step by step: scheme, validity and host, then where plain HTTP may
 * go.
 */
#include "platform/AddressRule.h"

#include "platform/NetworkHost.h"

namespace {

// Long or hostile addresses are cut before they are quoted back to the user.
QString quoted(const QUrl &url)
{
    constexpr qsizetype longest = 80;
    QString text = url.toDisplayString();
    if (text.size() > longest)
        text = text.left(longest) + QChar(0x2026);
    return text;
}

} // namespace

std::optional<QString> AddressRule::refusalOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // Comes before the validity check, so a bare "example.org", which has no scheme, gets this
    // message.
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return QStringLiteral("The address \"%1\" was refused: only web addresses (https) are used.")
            .arg(quoted(url));
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("The address \"%1\" is not valid.").arg(quoted(url));
    if (scheme == QLatin1String("https"))
        return std::nullopt;
    // Only plain HTTP gets this far, since HTTPS has already been accepted for every host.
    if (NetworkHost::isLoopback(url.host()) || NetworkHost::isLocalNetwork(url.host()))
        return std::nullopt;
    return QStringLiteral("A secure connection is required: %1 may only be reached over HTTPS.")
        .arg(url.host());
}
