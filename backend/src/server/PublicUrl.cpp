/*
 * Picks the base address for a reply's links: the configured URL first, then an acceptable Host
 * header, then loopback with the local port. Every result ends in a slash.
 */
#include "server/PublicUrl.h"

#include <QRegularExpression>

PublicUrl::PublicUrl(const QUrl &configured)
{
    if (configured.isValid() && !configured.isEmpty()) {
        m_configured = configured.toString(QUrl::FullyEncoded);
        if (!m_configured.endsWith(u'/'))
            m_configured.append(u'/');
    }
}

bool PublicUrl::isAcceptableHost(const QString &host)
{
    // A letter or digit must come first, so "localhost:8080" passes while anything holding a
    // slash, space or "@" fails.
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]{0,252})(?::[0-9]{1,5})?$"));
    static const QRegularExpression ipv6(QStringLiteral("^\\[[0-9A-Fa-f:.]{2,45}\\](?::[0-9]{1,5})?$"));
    return name.match(host).hasMatch() || ipv6.match(host).hasMatch();
}

QString PublicUrl::base(const QString &hostHeader, int localPort) const
{
    if (!m_configured.isEmpty())
        return m_configured;
    const QString host = hostHeader.trimmed();
    if (isAcceptableHost(host))
        return QStringLiteral("http://%1/").arg(host);
    return QStringLiteral("http://127.0.0.1:%1/").arg(localPort);
}
