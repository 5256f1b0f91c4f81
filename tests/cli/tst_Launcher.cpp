#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

// `brisma` starts one of two programs in its own process: the command line's, which never loads
// Qt Widgets, or the window's. The dynamic loader's own account (LD_DEBUG=files, on standard
// error, carried through every exec) says which programs ran, one after another, and what each
// loaded: the launcher nothing but the C library, the command line Qt without the widgets, the
// window the widgets.
class TestLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void argumentsChooseTheProgram_data();
    void argumentsChooseTheProgram();

    void aProgramThatCannotBeStartedEndsWith127_data();
    void aProgramThatCannotBeStartedEndsWith127();

private:
    struct Finished
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    Finished run(const QString &program, const QStringList &arguments, bool traceLoading);
    QStringList withPaths(QStringList arguments) const;

    std::unique_ptr<QTemporaryDir> m_work;
    QString m_picture;
    QString m_data;
};

namespace {

// Each program the process became, named by what its start loaded: the loader prints the files
// of one program's start, then "transferring control" when that program begins. The launcher
// loads the C library alone.
QStringList programsRun(const QByteArray &loaderTrace)
{
    static const QRegularExpression loadedFile(QStringLiteral("file=(\\S+) \\["));
    QStringList programs;
    QStringList loaded;
    for (const QByteArray &line : loaderTrace.split('\n')) {
        if (const QRegularExpressionMatch match = loadedFile.match(QString::fromLocal8Bit(line));
            match.hasMatch()) {
            if (const QString file = QFileInfo(match.captured(1)).fileName(); !loaded.contains(file))
                loaded.append(file);
        }
        if (!line.contains("transferring control:"))
            continue;
        const bool qt = std::any_of(loaded.cbegin(), loaded.cend(),
            [](const QString &file) { return file.startsWith(QLatin1String("libQt6")); });
        if (loaded.contains(QStringLiteral("libQt6Widgets.so.6")))
            programs.append(QStringLiteral("window"));
        else if (qt)
            programs.append(QStringLiteral("command line"));
        else if (loaded == QStringList {QStringLiteral("libc.so.6")})
            programs.append(QStringLiteral("launcher"));
        else
            programs.append(QStringLiteral("a program loading ") + loaded.join(QStringLiteral(", ")));
        loaded.clear();
    }
    return programs;
}

QStringList programs(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

} // namespace

void TestLauncher::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    m_picture = m_work->filePath(QStringLiteral("fox.png"));
    QImage pixels(8, 8, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    QVERIFY(pixels.save(m_picture));
    m_data = m_work->filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(m_data));
}

TestLauncher::Finished TestLauncher::run(
    const QString &program, const QStringList &arguments, bool traceLoading)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRISMA_DATA_DIR"), m_data);
    environment.insert(QStringLiteral("BRISMA_CONFIG"), m_work->filePath(QStringLiteral("brisma.conf")));
    // Nothing listens there: whatever a program asks for is refused on this machine.
    for (const char *name : {"BRISMA_BACKEND_URL", "BRISMA_ASYNC_SERVICE_URL", "BRISMA_LINK_SHORTENER_URL"})
        environment.insert(QString::fromLatin1(name), QStringLiteral("http://127.0.0.1:9/"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("BRISMA_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    if (traceLoading)
        environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_work->path());
    process.start(program, arguments);
    Finished finished;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return finished;
    }
    finished.exitCode = process.exitCode();
    finished.out = process.readAllStandardOutput();
    finished.err = process.readAllStandardError();
    return finished;
}

QStringList TestLauncher::withPaths(QStringList arguments) const
{
    for (QString &argument : arguments) {
        if (argument == QLatin1String("@picture"))
            argument = m_picture;
        else if (argument == QLatin1String("@data"))
            argument = m_data;
    }
    return arguments;
}

void TestLauncher::argumentsChooseTheProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expectedPrograms");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("help") << QStringList {"--help"} << programs({"launcher", "command line"}) << 0;
    QTest::newRow("a command") << QStringList {"--data-dir", "@data", "projects", "--json"}
                               << programs({"launcher", "command line"}) << 0;
    QTest::newRow("a word that names no command")
        << QStringList {"frobnicate"} << programs({"launcher", "command line"}) << 2;
    QTest::newRow("no argument: straight to the window")
        << QStringList {} << programs({"launcher", "window"}) << 0;
    QTest::newRow("a picture to open")
        << QStringList {"@picture"} << programs({"launcher", "command line", "window"}) << 0;
    QTest::newRow("the data folder alone")
        << QStringList {"--data-dir", "@data"} << programs({"launcher", "command line", "window"}) << 0;
    QTest::newRow("the toolkit's options")
        << QStringList {"-platform", "offscreen"} << programs({"launcher", "command line", "window"}) << 0;
}

void TestLauncher::argumentsChooseTheProgram()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expectedPrograms);
    QFETCH(int, exitCode);

    const Finished finished = run(QStringLiteral(BRISMA_LAUNCHER), withPaths(arguments), true);
    QCOMPARE(finished.exitCode, exitCode);
    QCOMPARE(programsRun(finished.err), expectedPrograms);
    // Not at start nor later (a plug-in loaded on the way): a command never has the widgets.
    const bool windowRan = expectedPrograms.constLast() == QLatin1String("window");
    QCOMPARE(finished.err.contains("libQt6Widgets"), windowRan);
    if (arguments == QStringList {QStringLiteral("--help")})
        QVERIFY2(finished.out.startsWith("Usage: brisma"), finished.out.constData());
}

void TestLauncher::aProgramThatCannotBeStartedEndsWith127_data()
{
    QTest::addColumn<QString>("program");
    // Put beside the program in a folder of its own; "!" makes it a file that cannot run.
    QTest::addColumn<QString>("beside");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedInError");

    const QString launcher = QStringLiteral(BRISMA_LAUNCHER);
    const QString commandLine = QStringLiteral(BRISMA_COMMAND_LINE_PROGRAM);
    QTest::newRow("the launcher without the window's program")
        << launcher << QString() << QStringList {} << "brisma-window is missing from this installation";
    QTest::newRow("the launcher without the command line's program")
        << launcher << QString() << QStringList {"--help"} << "brisma-cli is missing from this installation";
    QTest::newRow("the command line's program without the window's")
        << commandLine << QString() << QStringList {"@picture"}
        << "brisma-window is missing from this installation";
    QTest::newRow("a window's program that is no program")
        << launcher << "!brisma-window" << QStringList {} << "cannot start";
}

void TestLauncher::aProgramThatCannotBeStartedEndsWith127()
{
    QFETCH(QString, program);
    QFETCH(QString, beside);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedInError);

    // A copy, not a link: the program finds the others from where its file really is.
    const QDir alone(m_work->filePath(QStringLiteral("alone")));
    QVERIFY(QDir().mkpath(alone.path()));
    const QString copy = alone.filePath(QFileInfo(program).fileName());
    QVERIFY(QFile::copy(program, copy));
    if (beside.startsWith(QLatin1Char('!'))) {
        QFile notAProgram(alone.filePath(beside.mid(1)));
        QVERIFY(notAProgram.open(QIODevice::WriteOnly));
        notAProgram.write("not a program\n");
    }

    const Finished finished = run(copy, withPaths(arguments), false);
    QCOMPARE(finished.exitCode, 127);
    const QString error = QString::fromLocal8Bit(finished.err);
    QVERIFY2(error.contains(expectedInError), qPrintable(error));
    // It says which program gave up, as it was called.
    QVERIFY2(error.startsWith(copy + QStringLiteral(": ")), qPrintable(error));
    QCOMPARE(finished.out, QByteArray());
}

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_Launcher.moc"
