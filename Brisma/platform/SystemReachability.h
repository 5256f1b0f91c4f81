#pragma once

#include "platform/Reachability.h"

#include <QString>

// Reachable when the kernel has a route to the internet: a usable default route, IPv4 or IPv6,
// on an interface other than loopback. A backend configured on a loopback address always counts
// as reachable, since it needs no route. When the routing tables cannot be read, the answer is
// false.
class SystemReachability : public Reachability
{
public:
    explicit SystemReachability(const QString &ipv4RouteTable = QStringLiteral("/proc/net/route"),
        const QString &ipv6RouteTable = QStringLiteral("/proc/net/ipv6_route"));

    bool isReachable() const override;

    static bool hasIpv4DefaultRoute(const QByteArray &routeTable);
    static bool hasIpv6DefaultRoute(const QByteArray &routeTable);

private:
    QString m_ipv4RouteTable;
    QString m_ipv6RouteTable;
};
