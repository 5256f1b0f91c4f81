/*
 * Checks how an argument list becomes either an invocation or a usage error, without running the
 * command it names. Arguments go through the local parse() helper, except in recognisesCommands,
 * which asks namesCommand whether a start belongs to the command line or to the window. Most cases
 * are table rows: Qt Test calls the function ending in _data first, then the function of the same
 * name once for each row. The picture files written in initTestCase have to exist before those
 * tables are built, because some rows hold their paths.
 */
#include "cli/CommandLineParser.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using AIArtDataModel::AIStabileEngine;
using AIArtDataModel::AspectRatio;
using AIArtDataModel::SamplerEngine;
using Command = CommandLineInvocation::Command;

class TestCommandLineParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once, ahead of the other tests and their tables. If a check in it
    // fails, none of them is run.
    void initTestCase();

    void recognisesCommands_data();
    void recognisesCommands();

    void readsEveryCreateOption();
    void createDefaultsAreTheCreateScreensDefaults();

    void rejectsInvalidValues_data();
    void rejectsInvalidValues();

    void readsDataDirAnywhere_data();
    void readsDataDirAnywhere();

    void helpTopics_data();
    void helpTopics();

    void readsOtherCommandsFlags();

private:
    // Puts a program name in front, because the parser takes the whole argument list of a process,
    // whose first entry is not an argument.
    static ParsedCommandLine parse(const QStringList &arguments)
    {
        return CommandLineParser::parse(QStringList {QStringLiteral("brisma")} + arguments);
    }

    // Lives as long as the test object and is deleted with it, so the tests share its files and
    // must leave them unchanged.
    QTemporaryDir m_dir;
    // Empty until initTestCase has run.
    QString m_imagePath;
};

void TestCommandLineParser::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_imagePath = m_dir.filePath(QStringLiteral("start.png"));
    // The 40 by 30 size comes back in readsEveryCreateOption, which compares it with the decoded
    // --image picture.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(m_imagePath));
    // Pictures named for another format or for none, and a text named as a picture.
    QVERIFY(image.save(m_dir.filePath(QStringLiteral("misnamed.jpg")), "PNG"));
    // The format has to be named here: save() otherwise goes by the suffix, and this name has
    // none.
    QVERIFY(image.save(m_dir.filePath(QStringLiteral("unnamed")), "PNG"));
    // The destructor closes the file at the end of the function, which puts the text on disk
    // before a test looks at it.
    QFile text(m_dir.filePath(QStringLiteral("notes.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
}

// isCommand says only that the window should stay closed. It does not promise valid arguments, so
// a misspelt command is true as well.
void TestCommandLineParser::recognisesCommands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("isCommand");

    QTest::newRow("no arguments opens the window") << QStringList {} << false;
    QTest::newRow("create") << QStringList {"create", "a fox"} << true;
    QTest::newRow("projects") << QStringList {"projects"} << true;
    QTest::newRow("history") << QStringList {"history", "--clear"} << true;
    QTest::newRow("help word") << QStringList {"help"} << true;
    QTest::newRow("help flag") << QStringList {"--help"} << true;
    // The folder after --data-dir must be skipped in the search for a command word; otherwise
    // /tmp/x would be taken for one, here and in the next row.
    QTest::newRow("data dir before command") << QStringList {"--data-dir", "/tmp/x", "projects"} << true;
    QTest::newRow("data dir alone opens the window") << QStringList {"--data-dir", "/tmp/x"} << false;
    QTest::newRow("toolkit options open the window") << QStringList {"-platform", "offscreen"} << false;
    QTest::newRow("unknown word is a usage error, not the window") << QStringList {"createx"} << true;
    QTest::newRow("a picture opens the window") << QStringList {m_imagePath} << false;
    // The content decides, not the suffix: the file holds PNG data under a .jpg name.
    QTest::newRow("a picture named for another format") << QStringList {m_dir.filePath("misnamed.jpg")} << false;
    QTest::newRow("a picture named for no format") << QStringList {m_dir.filePath("unnamed")} << false;
    // The file exists and ends in .png but cannot be read as a picture, so it counts as an unknown
    // word and leads to a usage error.
    QTest::newRow("a text named as a picture is no picture") << QStringList {m_dir.filePath("notes.png")} << true;
}

void TestCommandLineParser::recognisesCommands()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, isCommand);
    QCOMPARE(CommandLineParser::namesCommand(QStringList {QStringLiteral("brisma")} + arguments), isCommand);
}

// Covers both spellings, --images=8 and a value as the next argument, and uses values at the edge
// of their ranges: 150 steps is the highest accepted and cfg 0 the lowest. The size is on the 64
// grid, 10 x 64 by 16 x 64. The seed shows that a value may begin with a dash without being taken
// for an option.
void TestCommandLineParser::readsEveryCreateOption()
{
    const ParsedCommandLine parsed = parse({"create", "  a red fox\n", "--style", "Oil Painting",
        "--images=8", "--engine", "stable-diffusion-768-v2-1", "--sampler", "k_euler", "--steps", "150",
        "--cfg", "0", "--seed", "-42", "--size", "640x1024", "--image", m_imagePath, "--expert"});
    // A failed check returns from the test, so the invocation is not touched after a parse that
    // gave none.
    QVERIFY2(parsed.ok(), qPrintable(parsed.usageError));
    QCOMPARE(parsed.invocation->command, Command::create);
    const CreateOptions &options = parsed.invocation->create;
    QCOMPARE(options.prompt, QStringLiteral("  a red fox\n")); // as typed
    QCOMPARE(options.styleName, QStringLiteral("Oil Painting"));
    QCOMPARE(options.numberOfImages, 8);
    QCOMPARE(options.engine, AIStabileEngine(AIStabileEngine::diffusion_768_v2_1));
    QCOMPARE(options.sampler, SamplerEngine(SamplerEngine::k_euler));
    QCOMPARE(options.steps, 150);
    QCOMPARE(options.cfgScale, 0);
    QCOMPARE(options.seed, qint64(-42));
    QVERIFY(options.aspectRatio == AspectRatio::custom(QSizeF(640, 1024)));
    QVERIFY(options.inputImage.has_value());
    // A matching size shows that the parser has decoded the picture and not just kept its path.
    QCOMPARE(options.inputImage->size(), QSize(40, 30));
    QVERIFY(options.expert);
}

// Options that were not given stay unset instead of receiving a value, so later code can tell the
// two apart. The number of images is different: it is 2 from the start. The ratio is the one
// option given here.
void TestCommandLineParser::createDefaultsAreTheCreateScreensDefaults()
{
    const ParsedCommandLine parsed = parse({"create", "a fox", "--ratio", "2:3"});
    QVERIFY2(parsed.ok(), qPrintable(parsed.usageError));
    const CreateOptions &options = parsed.invocation->create;
    QCOMPARE(options.numberOfImages, 2);
    QVERIFY(!options.styleName && !options.engine && !options.sampler && !options.steps && !options.cfgScale);
    QVERIFY(!options.seed && !options.inputImage && !options.expert);
    QVERIFY(options.aspectRatio == AspectRatio::ratio2_3());
}

// Each row names a fragment of the expected message, so the rest of its wording can change without
// breaking the test.
void TestCommandLineParser::rejectsInvalidValues_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedInError");

    // One character past the limit, the shortest prompt that is too long.
    const QString longPrompt(CommandLineParser::maximumPromptLength + 1, QLatin1Char('a'));
    QTest::newRow("no command") << QStringList {} << "No command";
    QTest::newRow("unknown command") << QStringList {"paint", "x"} << "Unknown command \"paint\"";
    QTest::newRow("no prompt") << QStringList {"create"} << "needs a prompt";
    QTest::newRow("blank prompt") << QStringList {"create", " \n "} << "prompt is empty";
    QTest::newRow("unquoted prompt") << QStringList {"create", "a", "fox"} << "one prompt";
    QTest::newRow("prompt of 501 characters") << QStringList {"create", longPrompt} << "at most 500";
    QTest::newRow("3 images") << QStringList {"create", "x", "--images", "3"}
                              << "--images must be 1, 2, 4 or 8";
    // Engines are named by identifier, such as stable-diffusion-768-v2-1, and not by the name
    // shown to users.
    QTest::newRow("engine display name")
        << QStringList {"create", "x", "--engine", "Stable Diffusion v1.5"} << "Unknown engine";
    // The match is case-sensitive: k_euler is accepted, K_EULER is not.
    QTest::newRow("sampler in capitals")
        << QStringList {"create", "x", "--sampler", "K_EULER"} << "Unknown sampler";
    QTest::newRow("steps below the slider")
        << QStringList {"create", "x", "--steps", "9"} << "from 10 to 150";
    QTest::newRow("steps not a number") << QStringList {"create", "x", "--steps", "many"} << "from 10 to 150";
    QTest::newRow("cfg above the slider") << QStringList {"create", "x", "--cfg", "21"} << "from 0 to 20";
    // This is 2^63, one more than the largest signed 64-bit number.
    QTest::newRow("seed beyond 64 bits")
        << QStringList {"create", "x", "--seed", "9223372036854775808"} << "--seed must be a whole number";
    QTest::newRow("unknown ratio") << QStringList {"create", "x", "--ratio", "16:9"} << "--ratio must be";
    // 600 lies between 9 x 64 = 576 and 10 x 64 = 640.
    QTest::newRow("size off the 64 grid")
        << QStringList {"create", "x", "--size", "600x512"} << "--size must be";
    // 1088 is 17 x 64 and so on the grid; it is refused for its size alone.
    QTest::newRow("size too large") << QStringList {"create", "x", "--size", "1088x512"} << "--size must be";
    QTest::newRow("size malformed") << QStringList {"create", "x", "--size", "512*512"} << "--size must be";
    QTest::newRow("ratio and size") << QStringList {"create", "x", "--ratio", "1:1", "--size", "512x512"}
                                    << "either --ratio or --size";
    QTest::newRow("missing image") << QStringList {"create", "x", "--image", "/nonexistent/start.png"}
                                   << "no such file";
    QTest::newRow("option given twice")
        << QStringList {"create", "x", "--steps", "20", "--steps", "30"} << "more than once";
    QTest::newRow("missing value") << QStringList {"create", "x", "--steps"} << "Missing value";
    // Options belong to their command: --clear is known to history but not to projects.
    QTest::newRow("option of another command") << QStringList {"projects", "--clear"} << "Unknown option";
    QTest::newRow("argument to projects") << QStringList {"projects", "all"} << "takes no arguments";
    // An empty value is an error of its own and does not count as the option being absent.
    QTest::newRow("empty data dir") << QStringList {"--data-dir=", "projects"} << "--data-dir needs a folder";
    QTest::newRow("help for unknown command") << QStringList {"help", "paint"} << "Unknown command \"paint\"";
}

void TestCommandLineParser::rejectsInvalidValues()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedInError);
    const ParsedCommandLine parsed = parse(arguments);
    QVERIFY(!parsed.ok());
    QVERIFY2(parsed.usageError.contains(expectedInError), qPrintable(parsed.usageError));
}

void TestCommandLineParser::readsDataDirAnywhere_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("before the command") << QStringList {"--data-dir", "/tmp/d", "history"};
    QTest::newRow("after the command") << QStringList {"history", "--data-dir", "/tmp/d"};
    QTest::newRow("with equals sign") << QStringList {"history", "--data-dir=/tmp/d"};
}

void TestCommandLineParser::readsDataDirAnywhere()
{
    QFETCH(QStringList, arguments);
    const ParsedCommandLine parsed = parse(arguments);
    QVERIFY2(parsed.ok(), qPrintable(parsed.usageError));
    QCOMPARE(parsed.invocation->command, Command::history);
    QCOMPARE(parsed.invocation->dataDir, QStringLiteral("/tmp/d"));
}

// An empty topic stands for the general help.
void TestCommandLineParser::helpTopics_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("topic");
    QTest::newRow("--help") << QStringList {"--help"} << "";
    QTest::newRow("help") << QStringList {"help"} << "";
    QTest::newRow("help create") << QStringList {"help", "create"} << "create";
    // Asking for help goes before the check for a prompt, which would otherwise refuse this line.
    QTest::newRow("create --help without a prompt") << QStringList {"create", "--help"} << "create";
    QTest::newRow("history -h") << QStringList {"history", "-h"} << "history";
}

void TestCommandLineParser::helpTopics()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, topic);
    const ParsedCommandLine parsed = parse(arguments);
    QVERIFY2(parsed.ok(), qPrintable(parsed.usageError));
    QCOMPARE(parsed.invocation->command, Command::help);
    QCOMPARE(parsed.invocation->helpTopic, topic);
}

void TestCommandLineParser::readsOtherCommandsFlags()
{
    ParsedCommandLine parsed = parse({"projects", "--json"});
    QVERIFY(parsed.ok());
    QCOMPARE(parsed.invocation->command, Command::projects);
    QVERIFY(parsed.invocation->projectsAsJson);

    parsed = parse({"history", "--clear"});
    QVERIFY(parsed.ok());
    QCOMPARE(parsed.invocation->command, Command::history);
    QVERIFY(parsed.invocation->clearHistory);

    // Without the flag nothing may be cleared, so a plain listing cannot erase the history.
    parsed = parse({"history"});
    QVERIFY(parsed.ok());
    QVERIFY(!parsed.invocation->clearHistory);
}

// Starts a QCoreApplication, so no display is needed; QImage works without one. The include below
// it brings in the moc output, needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCommandLineParser)
#include "tst_CommandLineParser.moc"
