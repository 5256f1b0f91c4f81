#include "jobs/SqliteBackendDatabase.h"
#include "links/LinkShortener.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The short links' file of earlier versions, taken into the database: what a crash in the middle of
// a write left there must not cost later links.
class TestLinkShortener : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineCutShortByACrashIsDropped();
};

void TestLinkShortener::lineCutShortByACrashIsDropped()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("links.tsv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("abc1234\thttps://kept.example/\nxyz98"); // the second line never got its end
    file.close();

    {
        QString error;
        auto database = SqliteBackendDatabase::open(dir.filePath(QStringLiteral("links.sqlite")), &error);
        QVERIFY2(database, qPrintable(error));
        LinkShortener links(*database, path);
        QVERIFY(links.open(&error));
        QCOMPARE(links.resolve(QStringLiteral("abc1234")),
            std::optional<QString>(QStringLiteral("https://kept.example/")));
        QVERIFY(!links.resolve(QStringLiteral("xyz98")));
        const auto code = links.shorten(QStringLiteral("https://added.example/after"), &error);
        QVERIFY2(code, qPrintable(error));
        QCOMPARE(links.shorten(QStringLiteral("https://added.example/after"), &error), code);

        LinkShortener reopened(*database, path);
        QVERIFY(reopened.open(&error));
        QCOMPARE(
            reopened.resolve(*code), std::optional<QString>(QStringLiteral("https://added.example/after")));
        QCOMPARE(reopened.resolve(QStringLiteral("abc1234")),
            std::optional<QString>(QStringLiteral("https://kept.example/")));
    }
}

QTEST_GUILESS_MAIN(TestLinkShortener)
#include "tst_LinkShortener.moc"
