/*
 * Classifies a host from its text alone, with no DNS lookup. Both checks normalise it first; an
 * address is then judged by its range, any other text by its name.
 */
#include "platform/NetworkHost.h"

#include <QHostAddress>

namespace {

QString normalised(const QString &host)
{
    // "[::1]" becomes "::1" and "Printer.local." becomes "printer.local".
    QString name = host.trimmed().toLower();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name;
}

std::optional<QHostAddress> addressOf(const QString &name)
{
    QHostAddress address;
    if (!address.setAddress(name))
        return std::nullopt;
    bool isMapped = false;
    const quint32 ipv4 = address.toIPv4Address(&isMapped);
    if (isMapped && address.protocol() == QAbstractSocket::IPv6Protocol)
        return QHostAddress(ipv4);
    return address;
}

bool inSubnet(const QHostAddress &address, const char *subnet)
{
    return address.isInSubnet(QHostAddress::parseSubnet(QLatin1String(subnet)));
}

} // namespace

bool NetworkHost::isLoopback(const QString &host)
{
    const QString name = normalised(host);
    if (name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost")))
        return true;
    const auto address = addressOf(name);
    return address && address->isLoopback();
}

bool NetworkHost::isLocalNetwork(const QString &host)
{
    const QString name = normalised(host);
    // An empty name has no dot and would pass as a single-label name below.
    if (name.isEmpty())
        return false;
    if (const auto address = addressOf(name)) {
        for (const char *subnet :
            {"10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16", "169.254.0.0/16", "fc00::/7", "fe80::/10"}) {
            if (inSubnet(*address, subnet))
                return true;
        }
        // Must not fall through: an IPv6 address such as 2001:db8::1 has no dot either and would
        // count as local.
        return false;
    }
    return name.endsWith(QLatin1String(".local")) || !name.contains(QLatin1Char('.'));
}
