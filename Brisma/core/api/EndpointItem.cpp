/*
 * Maps each endpoint to its path, method and full address. The base address is taken from the
 * deployment configuration at every call, not stored in the item.
 */
#include "core/api/EndpointItem.h"

#include "platform/DeploymentConfig.h"

QString EndpointItem::path() const
{
    switch (m_case) {
    case Case::styles:
        return QStringLiteral("api/data/styles");
    case Case::randomPrompts:
        return QStringLiteral("api/data/prompts");
    case Case::enhancers:
        return QStringLiteral("api/data/enhancers");
    case Case::ideas:
        return QStringLiteral("api/data/ideas");
    case Case::textWithImage:
        return QStringLiteral("generate/prompt/");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

QUrl EndpointItem::url() const
{
    return backendUrl(path());
}

QByteArray EndpointItem::httpMethod() const
{
    return m_case == Case::textWithImage ? QByteArrayLiteral("POST") : QByteArrayLiteral("GET");
}

QUrl EndpointItem::backendUrl(const QString &path)
{
    return joined(DeploymentConfig::current().backendBaseUrl, path);
}

QUrl EndpointItem::joined(const QUrl &base, const QString &path)
{
    // The path is appended as text, not resolved as a relative address, which would replace the
    // last segment: a base ending in "/v1" keeps it.
    QString text = base.toString(QUrl::FullyEncoded);
    if (!text.endsWith(QLatin1Char('/')))
        text.append(QLatin1Char('/'));
    return QUrl(text + path, QUrl::StrictMode);
}
