/*
 * Runs the library commands inside the test process and checks their exit codes, their two output
 * streams and what they leave in the store or on disk. A test that runs commands first fills the
 * local store through storeProjects(), scripts the fixture's server where pictures are to be
 * fetched, and calls run(), which drives a CommandLineTool to its end. Test and commands share
 * DBManager's one local store, so it is closed before a command starts, and a test that changes it
 * directly must configure it again first. Two tests go without run(): one asks the parser alone,
 * the other drives LibraryExport itself so that it can cancel in the middle.
 */
#include "WorkflowFixture.h"
#include "cli/CommandLineParser.h"
#include "cli/CommandLineTool.h"
#include "core/model/PictureRecipeFile.h"
#include "core/viewmodel/LibraryExport.h"
#include "platform/HttpSession.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <zip.h>

using Command = CommandLineInvocation::Command;

// The library on the command line: ids, stars, the Trash, and an export whose pictures bring
// their recipes back through `brisma create --from`.
namespace {

struct Run
{
    // Stays -1 when the command did not finish in time, so that a comparison with 0 or 1 fails.
    int exitCode = -1;
    // Kept apart from err because the tests rely on the split: listings and JSON arrive here,
    // remarks such as the one about an empty Trash arrive in err.
    QString out;
    QString err;
};

// A plain picture of 24 by 16 pixels, deliberately unlike the 768 by 512 that storeProjects()
// records: a request that asks for 768 by 512 cannot have taken its size from the pixels.
QByteArray pngBytes(const QColor &colour)
{
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(picture);
    return bytes;
}

// The bytes of one file of a ZIP archive; empty when it is not there.
QByteArray zipEntry(const QString &zipPath, const QString &name)
{
    // libzip wants somewhere to put its error code; the caller learns of a failed open only
    // through the empty result.
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray bytes;
    zip_stat_t stat;
    // The size in the entry's record is the unpacked one, which is what the buffer must hold. A
    // name that is not in the archive fails here and leaves the bytes empty.
    if (zip_stat(archive, name.toUtf8().constData(), 0, &stat) == 0) {
        if (zip_file_t *file = zip_fopen(archive, name.toUtf8().constData(), 0)) {
            bytes.resize(qsizetype(stat.size));
            // Cut down to what was really read. zip_fread answers -1 on an error, and the maximum
            // turns that into 0, so a failed read gives an empty array and not a negative size.
            bytes.resize(qsizetype(std::max<zip_int64_t>(0, zip_fread(file, bytes.data(), stat.size))));
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return bytes;
}

// Lists the folder that holds the path, the path itself included if it exists. Hidden entries
// count too, so a temporary file with a leading dot would show up. The path need not exist, as its
// folder is worked out from the text alone.
QStringList entriesBeside(const QString &path)
{
    QDir folder = QFileInfo(path).dir();
    return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestLibraryCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // Qt Test pairs a function with the one of the same name ending in _data, and calls it once
    // for each row that one adds.
    void parsesTheLibraryForms_data();
    void parsesTheLibraryForms();
    void projectsShowIdsAndStars();
    void deleteAndRestoreByIdOrItsStart_data();
    void deleteAndRestoreByIdOrItsStart();
    void trashListsAndEmpties();
    void exportedPicturesRestoreTheirRecipes_data();
    void exportedPicturesRestoreTheirRecipes();
    void exportNamesThePicturesItCouldNotFetch();
    void cancelledExportLeavesNothing_data();
    void cancelledExportLeavesNothing();

private:
    Run run(const QStringList &arguments);
    QList<PromptStabilityData> storeProjects(const QStringList &prompts);

    // Holds the data folder and the scripted server for one test row. It must outlive every run()
    // of that row, which reads both.
    std::unique_ptr<WorkflowFixture> m_fixture;
};

// Called before each data row and not just once for a function, so stored projects and queued
// replies do not pass from one row to the next.
void TestLibraryCommands::init()
{
    m_fixture = std::make_unique<WorkflowFixture>();
    QVERIFY(m_fixture->isValid());
}

// Without this, init() would build the next fixture while the old one still lived, since assigning
// to the pointer destroys the old object only after the new one is made.
void TestLibraryCommands::cleanup()
{
    m_fixture.reset();
}

// Carries out one command line as if typed after "brisma" and gives back its exit code and texts.
// The event loop turns while it waits, so the fixture's server can answer in the same thread.
Run TestLibraryCommands::run(const QStringList &arguments)
{
    // A test may have left the store open after starring something. Any ObjectStore pointer
    // fetched before this call must not be used after it.
    DBManager::shared().closeLocalDB();
    Run result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    CommandLineTool tool(out, err);
    // Connected before start(), since a signal sent earlier than that would be lost to the spy.
    QSignalSpy finished(&tool, &CommandLineTool::finished);
    // The data folder goes in front of the command, so each command works on the fixture's store
    // and not on the user's own.
    tool.start(QStringList {QStringLiteral("brisma"), QStringLiteral("--data-dir"), m_fixture->dataDir()} + arguments);
    // A command may be over before start() returns. wait() notices only signals that come while it
    // waits, so without the first check such a command would cost the full 30 seconds and then
    // count as unfinished.
    if (!tool.isFinished() && !finished.wait(30000))
        return result;
    result.exitCode = tool.exitCode();
    return result;
}

// Stores one project with two pictures for each prompt, in the order given, and returns them with
// the ids the tests later pass to commands. An empty list means that the store refused the write.
QList<PromptStabilityData> TestLibraryCommands::storeProjects(const QStringList &prompts)
{
    DBManager::shared().configureLocalDB();
    ObjectStore *store = DBManager::shared().localDB();
    QList<PromptStabilityData> projects;
    int number = 0;
    for (const QString &prompt : prompts) {
        PromptStabilityData project;
        project.propmt = prompt;
        project.isDraft = true;
        project.width = 768;
        project.height = 512;
        // Differs from project to project: 35 for the first, 36 for the second. The recipe test
        // expects the 35 of the first.
        project.steps = 35 + number;
        project.cfgScale = 11;
        project.sampler = QStringLiteral("k_euler");
        for (int index = 0; index < 2; ++index) {
            ResultImage image;
            // Points at the fixture's server, so an export fetches from there. The second picture
            // of the first project is pictures/0/1.png.
            image.url = m_fixture->server().baseUrl().toString() + QStringLiteral("pictures/%1/%2.png").arg(number).arg(index);
            // Unique for up to 500 projects: the first gets seeds 1 and 2, the second 1001 and
            // 1002. A seed thus tells both the project and the picture it came from.
            image.seed = 1000 * number + index + 1;
            project.resultImages.append(image);
        }
        projects.append(project);
        ++number;
    }
    // All projects go in through one write. The first add that fails ends the loop, and its result
    // becomes the result of the write.
    if (!store->write([&] {
            for (const auto &project : projects) {
                if (auto added = store->add(project); !added)
                    return added;
            }
            return StoreResult::success();
        }))
        return {};
    DBManager::shared().closeLocalDB();
    return projects;
}

// The rows cover accepted forms and usage errors. A row with -1 leaves ids and target empty, as
// the test does not look at them then.
void TestLibraryCommands::parsesTheLibraryForms_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("command"); // -1: a usage error
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("target");

    QTest::newRow("projects --favourites") << QStringList {"projects", "--favourites"} << int(Command::projects)
                                           << QStringList() << QString();
    QTest::newRow("delete two ids") << QStringList {"delete", "0f3a", "77bc12"} << int(Command::deleteProjects)
                                    << QStringList {"0f3a", "77bc12"} << QString();
    QTest::newRow("delete without an id") << QStringList {"delete"} << -1 << QStringList() << QString();
    QTest::newRow("restore one id") << QStringList {"restore", "0f3a"} << int(Command::restore)
                                    << QStringList {"0f3a"} << QString();
    QTest::newRow("trash") << QStringList {"trash"} << int(Command::trash) << QStringList() << QString();
    QTest::newRow("trash --empty") << QStringList {"trash", "--empty"} << int(Command::trash) << QStringList()
                                   << QString();
    QTest::newRow("trash takes no argument") << QStringList {"trash", "all"} << -1 << QStringList() << QString();
    QTest::newRow("export to a zip") << QStringList {"export", "--search", "fox", "--favourites", "out.zip"}
                                     << int(Command::exportProjects) << QStringList() << "out.zip";
    QTest::newRow("export without a target") << QStringList {"export", "--favourites"} << -1 << QStringList()
                                             << QString();
    QTest::newRow("export to two places") << QStringList {"export", "a.zip", "b"} << -1 << QStringList()
                                          << QString();
}

void TestLibraryCommands::parsesTheLibraryForms()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, command);
    QFETCH(QStringList, ids);
    QFETCH(QString, target);

    const QStringList full = QStringList {QStringLiteral("brisma")} + arguments;
    // Holds for the faulty rows as well: "delete" without an id is still recognised as a command,
    // and only parse() turns it down.
    QVERIFY(CommandLineParser::namesCommand(full));
    const ParsedCommandLine parsed = CommandLineParser::parse(full);
    if (command < 0) {
        QVERIFY(!parsed.ok());
        QVERIFY(!parsed.usageError.isEmpty());
        return;
    }
    QVERIFY2(parsed.ok(), qPrintable(parsed.usageError));
    QCOMPARE(int(parsed.invocation->command), command);
    QCOMPARE(parsed.invocation->ids, ids);
    QCOMPARE(parsed.invocation->exportTarget, target);
    // These two flags have no column of their own. What is expected is read from the arguments, so
    // each accepted row also checks that a flag not given stays off.
    QCOMPARE(parsed.invocation->favouritesOnly, arguments.contains(QStringLiteral("--favourites")));
    QCOMPARE(parsed.invocation->emptyTrash, arguments.contains(QStringLiteral("--empty")));
}

void TestLibraryCommands::projectsShowIdsAndStars()
{
    const auto projects = storeProjects({QStringLiteral("a red fox"), QStringLiteral("an owl"), QStringLiteral("a heron")});
    DBManager::shared().configureLocalDB();
    ObjectStore *store = DBManager::shared().localDB();
    // One star on a project and one on a single picture of another project: the two kinds are told
    // apart below.
    QVERIFY(store->write([&] { return store->setFavourite({projects.at(1)._id}, true); }));
    QVERIFY(store->write([&] { return store->setPictureFavourite(projects.at(2).resultImages.at(1)._id, true); }));

    const Run listing = run({"projects"});
    QCOMPARE(listing.exitCode, 0);
    for (const auto &project : projects)
        QVERIFY2(listing.out.contains(QStringLiteral("  id ") + project._id.toString(QUuid::WithoutBraces)),
            qPrintable(listing.out));

    // The JSON list must keep the order in which the projects were stored, because it is compared
    // index by index.
    const Run json = run({"projects", "--json"});
    const QJsonArray list = QJsonDocument::fromJson(json.out.toUtf8()).array();
    QCOMPARE(list.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(list.at(i)[QStringLiteral("id")].toString(), projects.at(i)._id.toString(QUuid::WithoutBraces));
        // True for the owl alone. The heron has a starred picture, but that does not make the
        // project itself a favourite.
        QCOMPARE(list.at(i)[QStringLiteral("isFavourite")].toBool(), i == 1);
    }

    // The filter is wider than the isFavourite field: a project is listed for its own star or for
    // that of one of its pictures, so the heron appears here.
    const Run starred = run({"projects", "--favourites", "--json"});
    QStringList prompts;
    for (const QJsonValue &project : QJsonDocument::fromJson(starred.out.toUtf8()).array())
        prompts.append(project[QStringLiteral("propmt")].toString());
    QCOMPARE(prompts, (QStringList {"an owl", "a heron"}));
}

void TestLibraryCommands::deleteAndRestoreByIdOrItsStart_data()
{
    // The form says how the third project's id is written on the command line; the second project
    // is named by its whole id in every row.
    QTest::addColumn<QString>("form"); // "whole", "start", "unknown", "short"
    QTest::addColumn<bool>("works");
    QTest::newRow("the whole id") << "whole" << true;
    QTest::newRow("the start of the id") << "start" << true;
    QTest::newRow("an id of nothing") << "unknown" << false;
    QTest::newRow("too short a start") << "short" << false;
}

void TestLibraryCommands::deleteAndRestoreByIdOrItsStart()
{
    QFETCH(QString, form);
    QFETCH(bool, works);
    const auto projects = storeProjects({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")});
    const QString second = projects.at(1)._id.toString(QUuid::WithoutBraces);
    const QString third = projects.at(2)._id.toString(QUuid::WithoutBraces);
    // Writes an id in the row's form. Thirteen characters of a UUID are its first group of eight,
    // the dash and the second group of four, so the start given also crosses a dash. Two
    // characters are to be refused as too short, and a newly made id belongs to no project.
    const auto named = [&](const QString &id) {
        if (form == QLatin1String("start"))
            return id.left(13);
        if (form == QLatin1String("unknown"))
            return QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (form == QLatin1String("short"))
            return id.left(2);
        return id;
    };

    // Both named, so that a wrong one must stop the good one too.
    const Run deleted = run({"delete", second, named(third)});
    QCOMPARE(deleted.exitCode, works ? 0 : 1);
    // Either both named projects are gone or all three are still there; a half-done delete would
    // leave two and fail.
    const QStringList expected = works ? QStringList {"first"} : QStringList {"first", "second", "third"};
    const QJsonArray listed = QJsonDocument::fromJson(run({"projects", "--json"}).out.toUtf8()).array();
    QStringList prompts;
    for (const QJsonValue &project : listed)
        prompts.append(project[QStringLiteral("propmt")].toString());
    QCOMPARE(prompts, expected);
    if (!works) {
        QVERIFY(!deleted.err.isEmpty());
        return;
    }

    // Only the third is brought back, so the second must stay in the Trash. The restored project
    // returns to its old place after the first.
    const Run restored = run({"restore", named(third)});
    QCOMPARE(restored.exitCode, 0);
    prompts.clear();
    for (const QJsonValue &project : QJsonDocument::fromJson(run({"projects", "--json"}).out.toUtf8()).array())
        prompts.append(project[QStringLiteral("propmt")].toString());
    QCOMPARE(prompts, (QStringList {"first", "third"}));
    // What is not in the Trash cannot be restored.
    QCOMPARE(run({"restore", named(third)}).exitCode, 1);
}

void TestLibraryCommands::trashListsAndEmpties()
{
    const auto projects = storeProjects({QStringLiteral("kept"), QStringLiteral("binned")});
    const QString binned = projects.at(1)._id.toString(QUuid::WithoutBraces);
    // The remark comes on the error stream, so a script that reads the list gets nothing to
    // misread.
    QCOMPARE(run({"trash"}).err, QStringLiteral("The Trash is empty.\n"));
    QCOMPARE(run({"delete", binned}).exitCode, 0);

    const Run listing = run({"trash"});
    QCOMPARE(listing.exitCode, 0);
    // The line begins with the whole id, ready to be copied into a restore command.
    QVERIFY2(listing.out.startsWith(binned), qPrintable(listing.out));
    // The project was deleted a moment ago, so the full period is still ahead of it.
    QVERIFY2(listing.out.contains(QStringLiteral("30 days left")), qPrintable(listing.out));
    QVERIFY2(listing.out.contains(QStringLiteral("binned (2 pictures)")), qPrintable(listing.out));

    const Run emptied = run({"trash", "--empty"});
    QCOMPARE(emptied.exitCode, 0);
    QVERIFY2(emptied.err.contains(QStringLiteral("1 removed for good")), qPrintable(emptied.err));
    // After emptying, the id is of no more use to restore, while the project that was never
    // deleted must still be listed.
    QCOMPARE(run({"trash"}).out, QString());
    QCOMPARE(run({"restore", binned}).exitCode, 1);
    QCOMPARE(QJsonDocument::fromJson(run({"projects", "--json"}).out.toUtf8()).array().size(), 1);
}

void TestLibraryCommands::exportedPicturesRestoreTheirRecipes_data()
{
    QTest::addColumn<QString>("targetName");
    QTest::newRow("into a ZIP file") << "pictures.zip";
    QTest::newRow("into a new folder") << "pictures";
}

void TestLibraryCommands::exportedPicturesRestoreTheirRecipes()
{
    QFETCH(QString, targetName);
    const auto projects = storeProjects({QStringLiteral("a red fox in the snow"), QStringLiteral("a quiet harbour")});
    DBManager::shared().configureLocalDB();
    ObjectStore *store = DBManager::shared().localDB();
    QVERIFY(store->write([&] { return store->setFavourite({projects.at(0)._id}, true); }));
    // Every picture fetched gets this same reply, whatever its address.
    m_fixture->server().setFallbackReply(ScriptedReply::bytes(pngBytes(Qt::darkCyan), "image/png"));

    QTemporaryDir out;
    const QString target = out.filePath(targetName);
    // Of the four stored pictures just the two of the starred project are asked for, hence "2 of
    // 2" below.
    const Run exported = run({"export", "--favourites", target});
    QCOMPARE(exported.exitCode, 0);
    QVERIFY2(exported.err.contains(QStringLiteral("Exported 2 of 2 pictures")), qPrintable(exported.err));
    // Only the target is left beside it: no temporary folder or file.
    QCOMPARE(entriesBeside(target), QStringList {targetName});

    // The exporter's own rule tells how to read the result back, so one test body serves both
    // kinds of target. With these rows, pictures.zip is opened as an archive and pictures as a
    // folder.
    const bool zip = LibraryExport::isZipTarget(target);
    const auto fileBytes = [&](const QString &name) {
        if (zip)
            return zipEntry(target, name);
        QFile file(QDir(target).filePath(name));
        // A file that cannot be opened reads as empty, just as zipEntry() does, and the checks on
        // its content then fail.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QJsonObject index = QJsonDocument::fromJson(fileBytes(QStringLiteral("index.json"))).object();
    const QJsonArray listed = index[QStringLiteral("projects")].toArray();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.at(0)[QStringLiteral("id")].toString(), projects.at(0)._id.toString(QUuid::WithoutBraces));
    const QJsonArray pictures = listed.at(0)[QStringLiteral("pictures")].toArray();
    QCOMPARE(pictures.size(), 2);

    // The second picture, back through create --from: its recipe is what the project was made with.
    const QString name = pictures.at(1)[QStringLiteral("file")].toString();
    // Numbers in file names start at 1, so the picture at index 1 ends in -2.
    QCOMPARE(name, QStringLiteral("0001-a-red-fox-in-the-snow-2.png"));
    const QString copy = out.filePath(QStringLiteral("picked.png"));
    {
        // The inner block closes the file, which writes out its buffered bytes, before
        // PictureRecipeFile opens it by name.
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileBytes(name));
    }
    const PictureRecipeFile::Opened opened = PictureRecipeFile::open(copy);
    QVERIFY2(opened.ok(), qPrintable(opened.error));
    // The first project's second picture was stored with seed 1000 * 0 + 1 + 1 = 2.
    QVERIFY(opened.image.text(QStringLiteral("parameters")).contains(QStringLiteral("Seed: 2")));

    // The generation gets its own reply by path. The fallback must change as well, or the other
    // requests of the create command would be answered with a PNG.
    m_fixture->server().enqueue(QStringLiteral("/generate/v2/prompt"), WorkflowFixture::successReply(1));
    m_fixture->server().setFallbackReply(ScriptedReply::json("[]"));
    const Run created = run({"create", "--from", copy});
    QCOMPARE(created.exitCode, 0);
    // The server's record still holds the picture fetches of the export, so the generation is
    // picked out by its path. If none was sent, this stays blank and the comparisons below fail.
    ReceivedRequest generation;
    for (const ReceivedRequest &request : m_fixture->server().received()) {
        if (request.path == QLatin1String("/generate/v2/prompt"))
            generation = request;
    }
    // A part that was not sent reads as empty, so a missing field fails its comparison and does
    // not crash the test.
    const auto field = [&](const char *part) {
        const auto found = generation.part(QString::fromLatin1(part));
        return found ? found->content : QByteArray();
    };
    // The prompt arrives with the style's words added to the stored text; the other values are
    // those set in storeProjects().
    QCOMPARE(field("prompt"), QByteArray("a red fox in the snow No Style"));
    QCOMPARE(field("steps"), QByteArray("35"));
    QCOMPARE(field("cfg_scale"), QByteArray("11"));
    QCOMPARE(field("seed"), QByteArray("2"));
    QCOMPARE(field("width"), QByteArray("768"));
    QCOMPARE(field("height"), QByteArray("512"));
    QCOMPARE(field("engine"), QByteArray("stable-diffusion-v1-5"));
    QCOMPARE(field("sampler"), QByteArray("k_euler"));
}

void TestLibraryCommands::exportNamesThePicturesItCouldNotFetch()
{
    storeProjects({QStringLiteral("a red fox")});
    // Replies without a path are used up in the order they were queued: the first picture succeeds
    // and the second is refused.
    m_fixture->server().enqueue(ScriptedReply::bytes(pngBytes(Qt::red), "image/png"));
    m_fixture->server().enqueue(ScriptedReply::empty(404));
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("fox"));

    const Run exported = run({"export", target});
    // Said, and not reported as a success; what could be fetched is there, whole.
    QCOMPARE(exported.exitCode, 1);
    QVERIFY2(exported.err.contains(QStringLiteral("the server answered 404")), qPrintable(exported.err));
    QVERIFY(QFileInfo::exists(QDir(target).filePath(QStringLiteral("0001-a-red-fox-1.png"))));
    QVERIFY(!QFileInfo::exists(QDir(target).filePath(QStringLiteral("0001-a-red-fox-2.png"))));
    QFile indexFile(QDir(target).filePath(QStringLiteral("index.json")));
    QVERIFY(indexFile.open(QIODevice::ReadOnly));
    const QJsonArray pictures = QJsonDocument::fromJson(indexFile.readAll())
                                    .object()[QStringLiteral("projects")]
                                    .toArray()
                                    .at(0)[QStringLiteral("pictures")]
                                    .toArray();
    // The failed picture keeps its place in the index, with the reason where a file would be
    // named, so the index still accounts for both pictures.
    QVERIFY(pictures.at(1)[QStringLiteral("missing")].toString().contains(QStringLiteral("404")));
}

void TestLibraryCommands::cancelledExportLeavesNothing_data()
{
    QTest::addColumn<QString>("targetName");
    QTest::addColumn<int>("cancelAfter"); // pictures written before the cancel
    QTest::newRow("ZIP, while the first picture is fetched") << "out.zip" << 0;
    QTest::newRow("ZIP, half way") << "out.zip" << 3;
    QTest::newRow("folder, half way") << "out" << 3;
}

void TestLibraryCommands::cancelledExportLeavesNothing()
{
    QFETCH(QString, targetName);
    QFETCH(int, cancelAfter);
    const auto projects = storeProjects({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    // With 3, the first project's two pictures and the first of the second project are served, and
    // the fourth request is the one held back.
    for (int i = 0; i < cancelAfter; ++i)
        m_fixture->server().enqueue(ScriptedReply::bytes(pngBytes(Qt::blue), "image/png"));
    ScriptedReply held = ScriptedReply::bytes(pngBytes(Qt::blue), "image/png");
    // A held reply keeps its request open, which fixes the moment of the cancel and makes the test
    // independent of timing.
    held.held = true;
    m_fixture->server().enqueue(held);

    QTemporaryDir out;
    const QString target = out.filePath(targetName);
    // Used directly because run() returns only when its command is over, too late to cancel
    // anything.
    LibraryExport exporter(projects, target, HttpSession::shared());
    QSignalSpy progress(&exporter, &LibraryExport::progress);
    QSignalSpy finished(&exporter, &LibraryExport::finished);
    exporter.start();
    // Once the server holds a request, the pictures before it have been dealt with and the export
    // is waiting for the next one.
    QTRY_COMPARE(m_fixture->server().heldCount(), 1);
    // Progress carries the pictures done and the total, here 3 projects with 2 pictures each. In
    // the row with 0 it must have been reported before any picture arrived, or there would be no
    // last entry.
    QCOMPARE(progress.last().at(0).toInt(), cancelAfter);
    QCOMPARE(progress.last().at(1).toInt(), 6);
    exporter.cancel();
    // The export has to end while its request is still unanswered; the reply is released only
    // afterwards.
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).toBool(), false);
    QVERIFY(finished.first().at(1).toString().contains(QStringLiteral("cancelled")));
    m_fixture->server().releaseHeldReplies();
    // Neither the target nor anything temporary may remain beside it, even when three pictures had
    // already been written.
    QVERIFY(entriesBeside(target).isEmpty());
}

// An application object without a GUI is enough: the event loop is needed for the network and the
// signals, and QImage works without a window system.
QTEST_GUILESS_MAIN(TestLibraryCommands)
#include "tst_LibraryCommands.moc"
