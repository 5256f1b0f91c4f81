#include "platform/CurlLibrary.h"
#include "support/ProcessMaps.h"

#include <QFile>
#include <QTest>

namespace {

bool curlIsMapped()
{
    return processHasMapped("libcurl");
}

} // namespace

// libcurl stays out of the process until a mail or a short link needs it.
class tst_CurlLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadedOnFirstUseOnly();
};

void tst_CurlLibrary::loadedOnFirstUseOnly()
{
    QVERIFY(QFile::exists(QStringLiteral("/proc/self/maps")));
    QVERIFY2(!curlIsMapped(), "libcurl was loaded before anything asked for it");
    QVERIFY(!CurlLibrary::isLoaded());

    const CurlApi *api = CurlLibrary::api();
    QVERIFY2(api, qPrintable(CurlLibrary::errorString()));
    QVERIFY(CurlLibrary::isLoaded());
    QVERIFY(curlIsMapped());
    // The functions are the library's own: a handle is made, set and released.
    CURL *handle = api->easy_init();
    QVERIFY(handle);
    QCOMPARE(api->easy_setopt(handle, CURLOPT_URL, "http://127.0.0.1:9/"), CURLE_OK);
    QVERIFY(QByteArray(api->easy_strerror(CURLE_COULDNT_CONNECT)).size() > 0);
    api->easy_cleanup(handle);
    // Asked again, the same functions, loaded once.
    QCOMPARE(CurlLibrary::api(), api);
}

QTEST_MAIN(tst_CurlLibrary)
#include "tst_CurlLibrary.moc"
