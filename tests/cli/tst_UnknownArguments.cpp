/*
 * Runs argument lists through the same two steps as a program start: first the choice between
 * window and command line, then, for the command line, the tool itself. Each row gives the
 * arguments, the expected exit status and a piece of the expected error text. Rows that lead to
 * the window stop after the first step, since no window is opened here. A fresh WorkflowFixture
 * for each row supplies the data folder and the server that must stay unused.
 */
#include "cli/CommandLine.h"
#include "cli/CommandLineTool.h"
#include "cli/WorkflowFixture.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

// What main() does with the arguments: a word that is neither a command nor a picture to open
// ends on the command line with a usage error, instead of opening the window (or, without a
// display, running offscreen for good).
class TestUnknownArguments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void decidesBetweenWindowAndCommandLine_data();
    void decidesBetweenWindowAndCommandLine();

private:
    std::unique_ptr<WorkflowFixture> m_fixture;
};

void TestUnknownArguments::init()
{
    m_fixture = std::make_unique<WorkflowFixture>();
    QVERIFY(m_fixture->isValid());
}

void TestUnknownArguments::cleanup()
{
    m_fixture.reset();
}

void TestUnknownArguments::decidesBetweenWindowAndCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    // -1: the window opens; otherwise the command line's exit status.
    QTest::addColumn<int>("exitCode");
    // An empty string means the row makes no check of the error text.
    QTest::addColumn<QString>("expectedInError");

    QTest::newRow("no arguments: the window") << QStringList {} << -1 << QString();
    QTest::newRow("toolkit options: the window") << QStringList {"-platform", "offscreen"} << -1 << QString();
    // Words starting with @ are placeholders. The rows are built before init() creates the
    // fixture, so the real paths are not known yet and the test fills them in.
    QTest::newRow("a picture to open: the window") << QStringList {"@picture"} << -1 << QString();
    QTest::newRow("made-up word") << QStringList {"frobnicate"} << 2 << "Unknown command \"frobnicate\"";
    QTest::newRow("made-up word with a file name")
        << QStringList {"frobnicate", "out.zip"} << 2 << "Unknown command \"frobnicate\"";
    QTest::newRow("made-up word after the data folder")
        << QStringList {"--data-dir", "@data", "frobnicate"} << 2 << "Unknown command \"frobnicate\"";
    QTest::newRow("a file that is no picture")
        << QStringList {"@text"} << 2 << "neither a command nor a picture";
    QTest::newRow("a picture that does not exist")
        << QStringList {"/nonexistent/fox.png"} << 2 << "Unknown command \"/nonexistent/fox.png\"";
    QTest::newRow("projects still works") << QStringList {"--data-dir", "@data", "projects"} << 0 << QString();
    QTest::newRow("help still works") << QStringList {"--help"} << 0 << QString();
}

void TestUnknownArguments::decidesBetweenWindowAndCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expectedInError);

    // The picture and the text file both really exist, so the rows can tell three cases apart: a
    // file that is a picture, a file that is not, and a path with nothing behind it.
    const QString picture = m_fixture->dataDir() + QStringLiteral("/fox.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
    const QString text = m_fixture->dataDir() + QStringLiteral("/notes.txt");
    QFile notes(text);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    for (QString &argument : arguments) {
        if (argument == QLatin1String("@picture"))
            argument = picture;
        else if (argument == QLatin1String("@text"))
            argument = text;
        else if (argument == QLatin1String("@data"))
            argument = m_fixture->dataDir();
    }

    // As main() sees them.
    QList<QByteArray> storage {"brisma"};
    for (const QString &argument : arguments)
        storage.append(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    const bool commandLine = isCommandLineInvocation(int(argv.size()), argv.data());
    // Turns the -1 convention into a yes or no: -1 expects false, while 0 and 2 expect true.
    QCOMPARE(commandLine, exitCode >= 0);
    if (!commandLine)
        return;

    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    CommandLineTool tool(outStream, errStream);
    // Connected before start(), so that a finish during start() is recorded too.
    QSignalSpy finished(&tool, &CommandLineTool::finished);
    tool.start(QStringList {QStringLiteral("brisma")} + arguments);
    // isFinished() is asked first because a tool that is already done will not signal again, and
    // wait() would then sit out its ten seconds and fail.
    QVERIFY(tool.isFinished() || finished.wait(10000));
    QCOMPARE(tool.exitCode(), exitCode);
    if (!expectedInError.isEmpty()) {
        QVERIFY2(err.contains(expectedInError), qPrintable(err));
        // A usage error must also point the user to the help.
        QVERIFY2(err.contains(QStringLiteral("--help")), qPrintable(err));
    }
    // Neither the failing rows nor the working commands may contact the server.
    QCOMPARE(m_fixture->server().receivedCount(), 0);
}

QTEST_GUILESS_MAIN(TestUnknownArguments)
#include "tst_UnknownArguments.moc"
