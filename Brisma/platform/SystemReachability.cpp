/*
 * Decides reachability from the kernel's routing tables. A loopback backend answers at once;
 * otherwise the IPv4 table is read and, only if it yields no usable default route, the IPv6 one.
 * Both parsers work on table text passed in and share one check of flags and interface.
 */
#include "platform/SystemReachability.h"

#include "platform/DeploymentConfig.h"
#include "platform/NetworkHost.h"

#include <QFile>
#include <QList>

namespace {

// Route flags of the kernel's tables (linux/route.h).
constexpr uint routeUp = 0x0001;
constexpr uint routeReject = 0x0200;

std::optional<QByteArray> readTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool usable(const QByteArray &interface, const QByteArray &flagsHex)
{
    bool ok = false;
    // The flags are hexadecimal text: "0003" has the up bit and passes, while "0201" also has the
    // reject bit and fails. Text that does not parse clears ok and fails too.
    const uint flags = flagsHex.toUInt(&ok, 16);
    return ok && (flags & routeUp) && !(flags & routeReject) && interface != "lo";
}

} // namespace

SystemReachability::SystemReachability(const QString &ipv4RouteTable, const QString &ipv6RouteTable)
    : m_ipv4RouteTable(ipv4RouteTable)
    , m_ipv6RouteTable(ipv6RouteTable)
{
}

bool SystemReachability::isReachable() const
{
    if (NetworkHost::isLoopback(DeploymentConfig::current().backendBaseUrl.host()))
        return true;
    const auto ipv4 = readTable(m_ipv4RouteTable);
    if (ipv4 && hasIpv4DefaultRoute(*ipv4))
        return true;
    const auto ipv6 = readTable(m_ipv6RouteTable);
    return ipv6 && hasIpv6DefaultRoute(*ipv6);
}

// Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask ..., after one header line.
bool SystemReachability::hasIpv4DefaultRoute(const QByteArray &routeTable)
{
    const QList<QByteArray> lines = routeTable.split('\n');
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QList<QByteArray> columns = lines[index].simplified().split(' ');
        // The empty piece after the final newline splits into one column, so it is dropped before
        // columns[7] is indexed.
        if (columns.size() < 8)
            continue;
        // Destination and mask must both be zero, as only a zero mask matches every address.
        if (columns[1] == "00000000" && columns[7] == "00000000" && usable(columns[0], columns[3]))
            return true;
    }
    return false;
}

// Columns: destination, prefix length, source, source prefix length, next hop, metric, reference
// count, use count, flags, interface; no header.
bool SystemReachability::hasIpv6DefaultRoute(const QByteArray &routeTable)
{
    const QList<QByteArray> lines = routeTable.split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> columns = line.simplified().split(' ');
        if (columns.size() < 10)
            continue;
        // Prefix length "00" with 32 zero digits is ::/0.
        if (columns[0] == QByteArray(32, '0') && columns[1] == "00" && usable(columns[9], columns[8]))
            return true;
    }
    return false;
}
