/*
 * Checks how arguments and environment variables turn into a configuration, without starting a
 * server. Every test calls the parse() helper and inspects the outcome it returns: run tells
 * whether the server should start, config holds the values, and message and exitCode describe the
 * cases that end right away, which are help and refusals. Since nothing is printed or exited by
 * the test itself, one process can go through all these cases.
 */
#include "server/BackendCommandLine.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The executable's options and where the asynchronous service's secrets come from.
class TestBackendCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsListenOnLoopbackPort8787();
    void readsEveryOption();
    void refusesBadValues_data();
    void refusesBadValues();
    void helpListsTheOptions();
    void secretsComeFromFileThenEnvironment();
};

namespace {

// Puts a program name first, as in argv, so the tests list only the arguments proper. The
// environment is passed explicitly and is empty by default, so a key set on the machine running
// the tests is not handed to the parser.
BackendCommandLine::Outcome parse(QStringList arguments, const QProcessEnvironment &environment = {})
{
    arguments.prepend(QStringLiteral("brisma-backend"));
    return BackendCommandLine::parse(arguments, environment);
}

} // namespace

void TestBackendCommandLine::defaultsListenOnLoopbackPort8787()
{
    const auto outcome = parse({});
    QVERIFY(outcome.run);
    // A loopback address cannot be reached from other machines, so opening the server to a network
    // takes an explicit --host.
    QCOMPARE(outcome.config.host, QStringLiteral("127.0.0.1"));
    QCOMPARE(outcome.config.port, 8787);
    QVERIFY(!outcome.config.dataDir.isEmpty());
    QVERIFY(outcome.config.publicUrl.isEmpty());
    QVERIFY(outcome.config.diffusionServers.isEmpty());
    QVERIFY(outcome.config.accessLog);
    // That is 20 MiB, or 20,971,520 bytes; the cast is there because QCOMPARE wants the same type
    // on both sides.
    QCOMPARE(outcome.config.maxBodyBytes, qint64(20 * 1024 * 1024));
    QVERIFY(outcome.config.asyncApiKey.isEmpty());
}

void TestBackendCommandLine::readsEveryOption()
{
    // Where the test above pins a default, the value given here differs from it, so an option that
    // was read but ignored would show.
    const auto outcome = parse(
        {QStringLiteral("--host"), QStringLiteral("0.0.0.0"), QStringLiteral("--port"), QStringLiteral("0"),
            QStringLiteral("--data-dir"), QStringLiteral("/tmp/brisma-data"), QStringLiteral("--public-url"),
            QStringLiteral("https://pictures.example/"), QStringLiteral("--diffusion-server"),
            QStringLiteral("http://127.0.0.1:7860/"), QStringLiteral("--diffusion-timeout"),
            QStringLiteral("60"), QStringLiteral("--max-generations"), QStringLiteral("3"),
            QStringLiteral("--max-queued"), QStringLiteral("20"), QStringLiteral("--quiet")});
    QVERIFY2(outcome.run, qPrintable(outcome.message));
    QCOMPARE(outcome.config.host, QStringLiteral("0.0.0.0"));
    // Port 0 is a valid value and must be kept: treating it as "not given" and falling back to
    // 8787 would fail here.
    QCOMPARE(outcome.config.port, 0);
    QCOMPARE(outcome.config.dataDir, QStringLiteral("/tmp/brisma-data"));
    QCOMPARE(outcome.config.publicUrl, QUrl(QStringLiteral("https://pictures.example/")));
    QCOMPARE(outcome.config.diffusionServers, QList<QUrl> {QUrl(QStringLiteral("http://127.0.0.1:7860/"))});
    QCOMPARE(outcome.config.diffusionTimeoutSeconds, 60);
    QCOMPARE(outcome.config.maxRunningGenerations, 3);
    QCOMPARE(outcome.config.maxQueuedGenerations, 20);
    // With 3 running and 20 waiting, generations can hold 23 workers at once. The check below
    // therefore demands at least 24, which leaves one for other requests.
    QVERIFY(!outcome.config.accessLog);
    // Waiting generations hold workers: there must be more workers than that.
    QVERIFY(outcome.config.workerThreads > 23);
}

void TestBackendCommandLine::refusesBadValues_data()
{
    // Each row has one bad input and a piece of text that the message must contain, so that the
    // user learns what was refused. The match is case-sensitive.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mentions");

    // Port numbers end at 65535, so this one is a number but out of range, while the next row is
    // no number at all.
    QTest::newRow("port too large") << QStringList {"--port", "70000"} << "port";
    QTest::newRow("port not a number") << QStringList {"--port", "http"} << "port";
    QTest::newRow("public url without scheme")
        << QStringList {"--public-url", "pictures.example"} << "public URL";
    QTest::newRow("diffusion server not http")
        << QStringList {"--diffusion-server", "ftp://x/"} << "diffusion server";
    QTest::newRow("unknown option") << QStringList {"--colour"} << "colour";
    QTest::newRow("stray argument") << QStringList {"serve"} << "serve";
    QTest::newRow("no generation at a time") << QStringList {"--max-generations", "0"} << "generations";
    // A credentials file that was asked for but does not exist must stop the start, instead of
    // leaving the keys silently empty.
    QTest::newRow("missing credentials file")
        << QStringList {"--async-credentials", "/nonexistent/brisma"} << "credentials";
}

void TestBackendCommandLine::refusesBadValues()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, mentions);
    const auto outcome = parse(arguments);
    QVERIFY(!outcome.run);
    // A refusal exits with 2 and --help with 0, so a calling script can tell a mistake from a
    // request for help, although run is false in both cases.
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.message.contains(mentions), qPrintable(outcome.message));
}

void TestBackendCommandLine::helpListsTheOptions()
{
    const auto outcome = parse({QStringLiteral("--help")});
    QVERIFY(!outcome.run);
    QCOMPARE(outcome.exitCode, 0);
    // The last entry is an environment variable, not an option; the help text has to mention it as
    // well.
    for (const char *option : {"--host", "--port", "--data-dir", "--public-url", "--diffusion-server",
             "--quiet", "BRISMA_ASYNC_API_KEY"})
        QVERIFY2(outcome.message.contains(QLatin1String(option)), option);
}

void TestBackendCommandLine::secretsComeFromFileThenEnvironment()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("credentials"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file has a comment line, one entry with spaces around the equals sign and one without.
    // Both spellings must yield the bare value, and the comment must be skipped.
    file.write("# the asynchronous service\napiKey = "
               "aaaabbbbccccddddaaaabbbbccccdddd\nclientFlag=11112222333344441111222233334444\n");
    // Closing writes the buffered text out, so that parse() finds the complete file when it opens
    // the path.
    file.close();

    const auto fromFile = parse({QStringLiteral("--async-credentials"), path});
    QCOMPARE(fromFile.config.asyncApiKey, QStringLiteral("aaaabbbbccccddddaaaabbbbccccdddd"));
    QCOMPARE(fromFile.config.asyncClientFlag, QStringLiteral("11112222333344441111222233334444"));

    QProcessEnvironment environment;
    environment.insert(
        QStringLiteral("BRISMA_ASYNC_API_KEY"), QStringLiteral("eeeeffff0000eeeeeeeeffff0000eeee"));
    // The two sources are combined key by key, not one in place of the other: the environment
    // replaces the API key, while the client flag, which it does not set, still comes from the
    // file.
    const auto overridden = parse({QStringLiteral("--async-credentials"), path}, environment);
    QCOMPARE(overridden.config.asyncApiKey, QStringLiteral("eeeeffff0000eeeeeeeeffff0000eeee"));
    QCOMPARE(overridden.config.asyncClientFlag, QStringLiteral("11112222333344441111222233334444"));
}

QTEST_GUILESS_MAIN(TestBackendCommandLine)
#include "tst_BackendCommandLine.moc"
