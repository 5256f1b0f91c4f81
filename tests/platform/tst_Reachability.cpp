/*
 * Checks how reachability is worked out from the kernel's IPv4 and IPv6 routing tables and the
 * configured backend address. The two parsers are first fed table text directly; then the whole
 * answer is tested with tables written to temporary files and a backend set in the shared
 * DeploymentConfig. A usable default route in either table is enough, and a backend on the local
 * machine needs none.
 */
#include "platform/DeploymentConfig.h"
#include "platform/SystemReachability.h"

#include <QTemporaryDir>
#include <QTest>

class TestReachability : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ipv4DefaultRoute_data();
    void ipv4DefaultRoute();
    void ipv6DefaultRoute_data();
    void ipv6DefaultRoute();
    void answerFromTheTables_data();
    void answerFromTheTables();
};

namespace {

const QByteArray ipv4Header
    = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// A default route has destination and mask zero. Flags are hexadecimal bits: 1 means up and 2
// means through a gateway, so 0003 is both.
const QByteArray ipv4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
// Addresses are printed with their bytes reversed, so the mask 00FFFFFF covers the first 24 bits.
const QByteArray ipv4Subnet = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
const QByteArray ipv6Default
    = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
      "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
// Destination and prefix length are zero as in a real default route; what differs is the device lo
// and the reject bit 0200 in the flags 00200200.
const QByteArray ipv6Unreachable
    = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
      "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
// The prefix length is hexadecimal too: 40 stands for 64 bits.
const QByteArray ipv6Local
    = "fd000000000000000000000000000000 40 00000000000000000000000000000000 00 "
      "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n";

void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // On failure this returns from the helper alone. The failure is recorded, but the calling test
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

void TestReachability::ipv4DefaultRoute_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<bool>("found");

    // The subnet line comes first, so the parser has to look beyond the first route.
    QTest::newRow("default route up") << ipv4Header + ipv4Subnet + ipv4Default << true;
    QTest::newRow("only the local subnet") << ipv4Header + ipv4Subnet << false;
    // Flags 0002 keep the gateway bit but lack the up bit.
    QTest::newRow("default route down")
        << ipv4Header + QByteArray("eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n") << false;
    QTest::newRow("default route through loopback")
        << ipv4Header + QByteArray("lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n") << false;
    QTest::newRow("header only") << ipv4Header << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestReachability::ipv4DefaultRoute()
{
    QFETCH(QByteArray, table);
    QFETCH(bool, found);
    QCOMPARE(SystemReachability::hasIpv4DefaultRoute(table), found);
}

void TestReachability::ipv6DefaultRoute_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<bool>("found");

    // The usable route stands between two others, so neither the first nor the last line may
    // decide.
    QTest::newRow("default route through eth0") << ipv6Local + ipv6Default + ipv6Unreachable << true;
    // The kernel keeps a rejecting default route on lo when there is no real one.
    QTest::newRow("only the unreachable default") << ipv6Local + ipv6Unreachable << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestReachability::ipv6DefaultRoute()
{
    QFETCH(QByteArray, table);
    QFETCH(bool, found);
    QCOMPARE(SystemReachability::hasIpv6DefaultRoute(table), found);
}

void TestReachability::answerFromTheTables_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QByteArray>("ipv4");
    QTest::addColumn<QByteArray>("ipv6");
    QTest::addColumn<bool>("reachable");

    const QString remote = QStringLiteral("https://api.example.com/");
    QTest::newRow("IPv4 default route") << remote << ipv4Header + ipv4Default << ipv6Local << true;
    QTest::newRow("IPv6 default route only") << remote << ipv4Header + ipv4Subnet << ipv6Default << true;
    QTest::newRow("no default route") << remote << ipv4Header + ipv4Subnet << ipv6Unreachable << false;
    // Without readable tables the answer for a remote backend is no, not an assumed yes.
    QTest::newRow("tables unreadable") << remote << QByteArray("-") << QByteArray("-") << false;
    QTest::newRow("loopback backend without any route")
        << QStringLiteral("http://127.0.0.1:8787/") << QByteArray("-") << QByteArray("-") << true;
    // The empty IPv6 table is still written as an empty file, unlike "-", which leaves no file at
    // all.
    QTest::newRow("localhost backend without any route")
        << QStringLiteral("http://localhost:8787/") << ipv4Header << QByteArray() << true;
}

void TestReachability::answerFromTheTables()
{
    QFETCH(QString, backend);
    QFETCH(QByteArray, ipv4);
    QFETCH(QByteArray, ipv6);
    QFETCH(bool, reachable);

    // The configuration is shared and keeps the last row's backend, so each row sets its own
    // before asking. The other settings are carried over unchanged.
    DeploymentConfig config = DeploymentConfig::current();
    config.backendBaseUrl = QUrl(backend);
    DeploymentConfig::setCurrent(config);

    // "-" stands for a table that cannot be read.
    QTemporaryDir dir;
    const QString ipv4Path = dir.filePath(QStringLiteral("route"));
    const QString ipv6Path = dir.filePath(QStringLiteral("ipv6_route"));
    // The directory is new for each row, so a table that is not written really is absent at its
    // path.
    if (ipv4 != "-")
        write(ipv4Path, ipv4);
    if (ipv6 != "-")
        write(ipv6Path, ipv6);

    // Passing the paths in keeps the result independent of the routes of the machine running the
    // test.
    QCOMPARE(SystemReachability(ipv4Path, ipv6Path).isReachable(), reachable);
}

// No GUI is needed, so this runs on machines without a display.
QTEST_GUILESS_MAIN(TestReachability)
#include "tst_Reachability.moc"
