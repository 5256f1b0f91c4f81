/*
 * Checks which URLs AddressRule::refusalOf lets through and the exact sentence it returns for the
 * others. An empty optional means the address may be used; otherwise the optional holds the reason
 * for the refusal. One data-driven test keeps to http and https and varies the host, the other
 * goes through addresses that are refused for their scheme, or for having none. Both compare the
 * whole sentence, so a change of its wording has to be made here as well.
 */
#include "platform/AddressRule.h"

#include <QTest>

class TestAddressRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainHttpOnlyToLocalHosts_data();
    void plainHttpOnlyToLocalHosts();
    void otherSchemesAreRefusedByName_data();
    void otherSchemesAreRefusedByName();
};

void TestAddressRule::plainHttpOnlyToLocalHosts_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("https anywhere") << QUrl("https://api.example.com/") << true;
    QTest::newRow("http to a public name") << QUrl("http://api.example.com/") << false;
    QTest::newRow("http to a public address") << QUrl("http://8.8.8.8/") << false;
    QTest::newRow("http to localhost") << QUrl("http://localhost:8787/") << true;
    QTest::newRow("http to 127.0.0.1") << QUrl("http://127.0.0.1:8787/") << true;
    QTest::newRow("http to 127.1.2.3") << QUrl("http://127.1.2.3/") << true;
    QTest::newRow("http to ::1") << QUrl("http://[::1]:8787/") << true;
    QTest::newRow("http to 10/8") << QUrl("http://10.1.2.3/") << true;
    QTest::newRow("http to 172.16/12") << QUrl("http://172.31.0.1/") << true;
    QTest::newRow("http just outside 172.16/12") << QUrl("http://172.32.0.1/") << false;
    QTest::newRow("http to 192.168/16") << QUrl("http://192.168.1.20/") << true;
    QTest::newRow("http to link-local") << QUrl("http://169.254.10.1/") << true;
    QTest::newRow("http to IPv6 unique local") << QUrl("http://[fd12::1]/") << true;
    QTest::newRow("http to IPv6 global") << QUrl("http://[2001:db8::1]/") << false;
    QTest::newRow("http to a .local name") << QUrl("http://studio.local/") << true;
    QTest::newRow("http to a single-label name") << QUrl("http://nas/") << true;
    // The host must match localhost as a whole; a prefix comparison would let this public name
    // through.
    QTest::newRow("http to a name that only starts like localhost")
        << QUrl("http://localhost.example.com/") << false;
    // QUrl lower-cases the scheme while parsing, so the rule sees "https" here.
    QTest::newRow("upper-case scheme") << QUrl("HTTPS://api.example.com/a.png") << true;
    QTest::newRow("no host") << QUrl("http:///path") << false;
}

void TestAddressRule::plainHttpOnlyToLocalHosts()
{
    QFETCH(QUrl, url);
    QFETCH(bool, allowed);

    const auto refusal = AddressRule::refusalOf(url);
    QCOMPARE(!refusal.has_value(), allowed);
    // The row without a host is refused too, but its text is not compared, because the sentence
    // expected here is built around the host name.
    if (refusal && !url.host().isEmpty())
        QCOMPARE(*refusal,
            QStringLiteral("A secure connection is required: %1 may only be reached over HTTPS.")
                .arg(url.host()));
}

void TestAddressRule::otherSchemesAreRefusedByName_data()
{
    QTest::addColumn<QString>("address");

    QTest::newRow("a local file") << "file:///etc/passwd";
    QTest::newRow("a local file with a host") << "file://localhost/home/user/.ssh/id_rsa";
    QTest::newRow("inline data") << "data:image/png;base64,iVBORw0KGgo=";
    QTest::newRow("a script") << "javascript:alert(document.cookie)";
    QTest::newRow("a resource") << "qrc:/images/logo.png";
    // The exception for local hosts belongs to http; another scheme gains nothing from a loopback
    // address.
    QTest::newRow("ftp on this device") << "ftp://127.0.0.1/picture.png";
    QTest::newRow("a relative path") << "/etc/passwd";
}

void TestAddressRule::otherSchemesAreRefusedByName()
{
    QFETCH(QString, address);

    const QUrl url(address);
    const auto refusal = AddressRule::refusalOf(url);
    // A failed QVERIFY leaves the test function, so the optional is dereferenced below only when
    // it holds a value.
    QVERIFY(refusal);
    QCOMPARE(*refusal,
        QStringLiteral("The address \"%1\" was refused: only web addresses (https) are used.")
            .arg(url.toDisplayString()));
}

QTEST_APPLESS_MAIN(TestAddressRule)
#include "tst_AddressRule.moc"
