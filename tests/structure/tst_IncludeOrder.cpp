// The source folders form layers, and every #include points down them: a folder may include its
// own files and those of the levels below it, never one above it nor one beside it. A file at
// the root of a source tree counts as a folder of its own, named by its file name without suffix.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

// One quoted include that names a file of the tree. Both paths are relative to the same root, so
// folderOf can turn either into a folder name.
struct Include
{
    QString file; // relative to the tree's root
    // Counted from 1, as editors do.
    int line = 0;
    QString target; // as written, relative to the tree's root
};

// The levels from the bottom up; folders on one level stay out of each other's way.
using Levels = QList<QStringList>;
// A tree of files for the checker's own rows: path, text.
using Files = QHash<QString, QByteArray>;

// A folder's position in this list is its level number, counted from 0, so platform is 0 and
// platform/media is 2. Names are looked up whole: platform/ui needs its own entry and takes
// nothing from platform.
const Levels applicationLevels = {
    {QStringLiteral("platform"), QStringLiteral("launch")},
    {QStringLiteral("platform/sdk"), QStringLiteral("platform/ui")},
    {QStringLiteral("platform/media")},
    {QStringLiteral("core/model")},
    {QStringLiteral("core/api")},
    {QStringLiteral("store")},
    {QStringLiteral("core/viewmodel")},
    {QStringLiteral("SaveShareMediaViewModel")},
    {QStringLiteral("cli"), QStringLiteral("FontManager")},
    {QStringLiteral("shell/theme")},
    {QStringLiteral("shell/widgets")},
    {QStringLiteral("screens/library")},
    {QStringLiteral("screens/create")},
    {QStringLiteral("shell/app")},
    {QStringLiteral("main"), QStringLiteral("main_cli"), QStringLiteral("main_window"),
        QStringLiteral("resources/tools")},
};

// Paths here are relative to the backend's own root. The server folder may include all the others,
// while catalogue and links share level 4 and may not include each other.
const Levels backendLevels = {
    {QStringLiteral("paint")},
    {QStringLiteral("storage")},
    {QStringLiteral("jobs")},
    {QStringLiteral("generation")},
    {QStringLiteral("catalogue"), QStringLiteral("links")},
    {QStringLiteral("async")},
    {QStringLiteral("server")},
};

// Everything before the last slash, so core/api/X.h gives core/api. Without a slash the name is
// cut at its first dot, so main_window.cpp gives main_window, and a root header and source of one
// name fall into the same folder.
QString folderOf(const QString &relativePath)
{
    const qsizetype slash = relativePath.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        return relativePath.left(slash);
    return relativePath.section(QLatin1Char('.'), 0, 0);
}

// Collects the quoted includes of every .h and .cpp file below the root, sorted by file and line.
// Includes in angle brackets don't match the pattern.
QList<Include> includesUnder(const QString &root)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"));
    QList<Include> found;
    QDirIterator files(
        root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    const QDir base(root);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString relative = base.relativeFilePath(path);
        int number = 0;
        while (!file.atEnd()) {
            // Raised before the match is tried, so lines that are skipped still count.
            ++number;
            const QRegularExpressionMatch match = include.match(QString::fromUtf8(file.readLine()));
            if (!match.hasMatch())
                continue;
            // Looked up from the root, not from the including file's folder, so the name must
            // carry its folder to be found.
            const QString target = match.captured(1);
            // Only the tree's own files count; a header of a library or of the build is elsewhere.
            if (QFileInfo::exists(base.filePath(target)))
                found.append({relative, number, target});
        }
    }
    // The directory iterator promises no order. Sorting makes the report repeatable, and makes
    // "the first include" of an edge in violations mean the first by file and line.
    std::sort(found.begin(), found.end(), [](const Include &a, const Include &b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return found;
}

// Every include that breaks the order, one line each, naming the file and line; then every
// circle of folders, with one include of each step.
QStringList violations(const QString &root, const Levels &levels)
{
    QHash<QString, int> levelOf;
    for (int level = 0; level < levels.size(); ++level) {
        for (const QString &folder : levels.at(level))
            levelOf.insert(folder, level);
    }
    // Only called once both folders are known to have a level; value() would give 0 for an unknown
    // one.
    auto describe = [&](const QString &folder) {
        return QStringLiteral("%1 (level %2)").arg(folder).arg(levelOf.value(folder));
    };

    QStringList problems;
    // Filled for unplaced folders and for forbidden includes too, so the circle search below sees
    // the whole graph.
    QHash<QString, QHash<QString, Include>> edges; // from folder, to folder: the first include
    QSet<QString> unplaced;
    for (const Include &include : includesUnder(root)) {
        const QString from = folderOf(include.file);
        const QString to = folderOf(include.target);
        for (const QString &folder : {from, to}) {
            // A folder without a level is reported once, at the first include that involves it.
            // The test comes before the same-folder shortcut, so includes within an unplaced
            // folder reveal it as well.
            if (!levelOf.contains(folder) && !unplaced.contains(folder)) {
                unplaced.insert(folder);
                problems.append(QStringLiteral("%1:%2: the folder %3 has no place in the order of levels")
                                    .arg(include.file)
                                    .arg(include.line)
                                    .arg(folder));
            }
        }
        if (from == to)
            continue;
        if (!edges[from].contains(to))
            edges[from].insert(to, include);
        // With a level missing there is nothing to compare, and the gap has been reported already.
        if (!levelOf.contains(from) || !levelOf.contains(to))
            continue;
        const int fromLevel = levelOf.value(from);
        const int toLevel = levelOf.value(to);
        if (toLevel > fromLevel) {
            problems.append(QStringLiteral("%1:%2: includes \"%3\" of %4, above its own folder %5")
                                .arg(include.file)
                                .arg(include.line)
                                .arg(include.target, describe(to), describe(from)));
        } else if (toLevel == fromLevel) {
            problems.append(QStringLiteral("%1:%2: includes \"%3\" of %4, beside its own folder %5")
                                .arg(include.file)
                                .arg(include.line)
                                .arg(include.target, describe(to), describe(from)));
        }
    }

    // Circles: folders that reach each other through includes (strongly connected components).
    QHash<QString, int> index, low;
    QStringList stack;
    QSet<QString> onStack;
    int next = 0;
    // Tarjan's algorithm, depth first. index holds the order of visiting, and low the smallest
    // index known to be reachable among folders still on the stack. It is a std::function because
    // the lambda has to call itself.
    std::function<void(const QString &)> visit = [&](const QString &folder) {
        index[folder] = low[folder] = next++;
        stack.append(folder);
        onStack.insert(folder);
        for (auto to = edges.value(folder).cbegin(); to != edges.value(folder).cend(); ++to) {
            if (!index.contains(to.key())) {
                visit(to.key());
                // For high and low including each other, high gets index 0 and low gets 1. The
                // edge back to high lowers low's value to 0, so only high closes the circle.
                low[folder] = std::min(low[folder], low[to.key()]);
            } else if (onStack.contains(to.key())) {
                // A visited folder that has left the stack belongs to a finished group and can't
                // be part of this one, so its index must not count.
                low[folder] = std::min(low[folder], index[to.key()]);
            }
        }
        // An earlier folder is reachable from here, so this one stays on the stack until that
        // folder collects the group.
        if (low[folder] != index[folder])
            return;
        QStringList circle;
        QString member;
        do {
            member = stack.takeLast();
            onStack.remove(member);
            circle.append(member);
        } while (member != folder);
        // A group of one is no circle; includes within a folder never became edges.
        if (circle.size() < 2)
            return;
        circle.sort();
        QStringList steps;
        // Lists every recorded edge between members, which can be more than a single round trip.
        // Hash order varies, hence the sort afterwards.
        for (const QString &from : circle) {
            for (auto to = edges.value(from).cbegin(); to != edges.value(from).cend(); ++to) {
                if (circle.contains(to.key()))
                    steps.append(QStringLiteral("%1:%2").arg(to->file).arg(to->line));
            }
        }
        steps.sort();
        problems.append(QStringLiteral("the folders %1 include each other in a circle (%2)")
                            .arg(circle.join(QStringLiteral(", ")), steps.join(QStringLiteral(", "))));
    };
    // Keys are only the folders that include another one. A folder that is merely included is
    // reached through visit, and can't start a circle.
    QStringList folders = edges.keys();
    folders.sort();
    for (const QString &folder : folders) {
        if (!index.contains(folder))
            visit(folder);
    }
    return problems;
}

void writeFile(const QString &path, const QByteArray &text)
{
    // Opening a file for writing doesn't create its folders, so they have to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// Qt Test runs each test once per row of its _data slot. One pair checks the real source trees,
// the other checks violations itself on small made-up trees.
class TestIncludeOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sourcesIncludeOnlyDown_data();
    void sourcesIncludeOnlyDown();
    void checkerFindsWhatBreaksTheOrder_data();
    void checkerFindsWhatBreaksTheOrder();
};

void TestIncludeOrder::sourcesIncludeOnlyDown_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<Levels>("levels");
    // The macro has to expand to a string literal, since it is joined to the path at compile time.
    QTest::newRow("application") << QStringLiteral(BRISMA_SOURCE_ROOT "/Brisma") << applicationLevels;
    QTest::newRow("backend") << QStringLiteral(BRISMA_SOURCE_ROOT "/backend/src") << backendLevels;
}

void TestIncludeOrder::sourcesIncludeOnlyDown()
{
    QFETCH(QString, root);
    QFETCH(Levels, levels);
    // A wrong root would yield no includes and so no problems, and the test would pass without
    // checking anything. This check and the next prevent that.
    QVERIFY2(QDir(root).exists(), qPrintable(root));
    QVERIFY(!includesUnder(root).isEmpty());
    const QStringList problems = violations(root, levels);
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
}

// A small tree per row: the files and their includes, and what the check must say of them.
void TestIncludeOrder::checkerFindsWhatBreaksTheOrder_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("expected");

    const QByteArray low = "#pragma once\n";
    QTest::newRow("down, and within a folder") << Files {{"low/A.h", low},
        {"low/B.h", "#include \"low/A.h\"\n"}, {"high/C.cpp", "#include <vector>\n#include \"low/B.h\"\n"}}
                                               << QStringList {};
    QTest::newRow("up")
        << Files {{"high/C.h", low}, {"low/A.cpp", "\n\n#include \"high/C.h\"\n"}}
        << QStringList {QStringLiteral(
               "low/A.cpp:3: includes \"high/C.h\" of high (level 3), above its own folder low (level 1)")};
    QTest::newRow("beside") << Files {{"middle/M.h", low}, {"side/S.cpp", "#include \"middle/M.h\"\n"}}
                            << QStringList {
                                   QStringLiteral("side/S.cpp:1: includes \"middle/M.h\" of middle (level "
                                                  "2), beside its own folder side (level 2)")};
    // Only low to high breaks the levels, but both includes are steps of the circle. Circles are
    // reported after the level problems.
    QTest::newRow("circle")
        << Files {{"low/A.h", "#include \"high/C.h\"\n"}, {"high/C.h", "#include \"low/A.h\"\n"}}
        << QStringList {
               QStringLiteral(
                   "low/A.h:1: includes \"high/C.h\" of high (level 3), above its own folder low (level 1)"),
               QStringLiteral(
                   "the folders high, low include each other in a circle (high/C.h:1, low/A.h:1)")};
    QTest::newRow("folder with no place")
        << Files {{"low/A.h", low}, {"stray/X.cpp", "#include \"low/A.h\"\n"}}
        << QStringList {
               QStringLiteral("stray/X.cpp:1: the folder stray has no place in the order of levels")};
    // top.cpp becomes the folder top on level 4 and root.h becomes root on level 0, so both
    // includes point down.
    QTest::newRow("a root file is a folder of its own") << Files {{"top.cpp", "#include \"high/C.h\"\n"},
        {"high/C.h", low}, {"low/A.cpp", "#include \"root.h\"\n"}, {"root.h", low}}
                                                        << QStringList {};
}

void TestIncludeOrder::checkerFindsWhatBreaksTheOrder()
{
    QFETCH(Files, files);
    QFETCH(QStringList, expected);
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        writeFile(tree.filePath(file.key()), file.value());
    // The level numbers in the expected texts come from these positions: root 0, low 1, middle and
    // side 2, high 3, top 4.
    const Levels levels = {{QStringLiteral("root")}, {QStringLiteral("low")},
        {QStringLiteral("middle"), QStringLiteral("side")}, {QStringLiteral("high")},
        {QStringLiteral("top")}};
    // Compares the lists in order, so the sequence of the problems is tested too.
    QCOMPARE(violations(tree.path(), levels), expected);
}

QTEST_GUILESS_MAIN(TestIncludeOrder)
#include "tst_IncludeOrder.moc"
