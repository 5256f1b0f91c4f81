#pragma once

#include <QString>
#include <QUrl>

// The base ("http://host:port/") of the addresses a reply hands out: the configured public URL, or
// the Host the client used. A Host header is outside input that ends up inside links other
// clients follow, so only a plain host name or address with an optional port is taken from it.
class PublicUrl
{
public:
    explicit PublicUrl(const QUrl &configured);

    QString base(const QString &hostHeader, int localPort) const;

    static bool isAcceptableHost(const QString &host);

private:
    QString m_configured; // with its trailing slash, or empty
};
