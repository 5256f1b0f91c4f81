// brisma-backend-paint: paints pictures the way the backend does and writes them as PNG files.
#include "paint/ArtPainter.h"
#include "paint/PngEncoder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QTextStream>
#include <cstdio>
#include <ctime>

namespace {

// Processor time of the whole process in milliseconds: unlike the wall clock, it does not grow
// when other programs share the machine.
double processMilliseconds()
{
    timespec t {};
    // The clock adds up the time of all threads, so a figure can exceed the time that passed.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Paints every prompt of a file (one a line, "seed|prompt" or just the prompt) and lays the
// pictures out on one sheet, to compare many at a glance. A legend beside it (the sheet's name
// with ".txt") lists each picture's place, prompt and the things drawn.
int contactSheet(const QString &listPath, const QString &output, const PaintJob &base, int tile)
{
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(listPath));
        return 1;
    }
    QStringList lines;
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Skipped lines take no place on the sheet and no number in the legend.
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines.append(line);
    }
    const int columns = 4;
    // Rounds up so that a part-filled last row still counts: 9 prompts give (9 + 3) / 4 = 3 rows.
    const int rows = int((lines.size() + columns - 1) / columns);
    // A cell is tile wide and int(tile * aspect) high. For 512 by 768 pictures and a tile of 256
    // that is 384. The sheet's size and each cell's place must use the same truncated height, or
    // the rows would drift out of the sheet.
    const double aspect = double(base.height) / base.width;
    QImage sheet(columns * tile, rows * int(tile * aspect), QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter p(&sheet);
    QString legend;
    const double start = processMilliseconds();
    for (int i = 0; i < lines.size(); ++i) {
        // Each prompt starts from a fresh copy, so a seed given on one line does not carry over to
        // the next.
        PaintJob job = base;
        const QString line = lines[i];
        const int bar = int(line.indexOf(u'|'));
        // Only the first bar separates: "42|a fox|snow" gives seed 42 and the prompt "a fox|snow".
        // A bar at the very start counts as part of the prompt, and the base seed stays. Text
        // before the bar that is not a number gives seed 0.
        job.prompt = bar > 0 ? line.mid(bar + 1) : line;
        if (bar > 0)
            job.seed = line.left(bar).toLongLong();
        const QImage image = ArtPainter::paint(job);
        // The prompt and the subjects go into one arg() call, which fills both places in a single
        // pass. With separate calls, a "%5" inside a prompt would be taken for a placeholder.
        legend += QStringLiteral("%1 (row %2, column %3): %4\n    drew: %5\n")
                      .arg(i + 1)
                      .arg(i / columns + 1)
                      .arg(i % columns + 1)
                      .arg(job.prompt, image.text(QStringLiteral("subjects")));
        // Cells fill row by row: picture 5 (counted from 0) lands in column 1, row 1, which is at
        // 256, 256 for square tiles of 256. The picture is painted at the job's full size and
        // scaled only here.
        p.drawImage(QRect((i % columns) * tile, (i / columns) * int(tile * aspect), tile, int(tile * aspect)),
            image.scaled(tile, int(tile * aspect), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // Painting must end before the sheet is saved.
    p.end();
    std::printf(
        "%lld pictures in %.0f ms of processor time\n", qint64(lines.size()), processMilliseconds() - start);
    // The legend is written first, so if that fails no sheet is saved. For "out.png" it is
    // "out.png.txt".
    QFile legendFile(output + QStringLiteral(".txt"));
    if (!legendFile.open(QIODevice::WriteOnly | QIODevice::Text) || legendFile.write(legend.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(legendFile.fileName()));
        return 1;
    }
    if (!sheet.save(output)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Paints a picture from a prompt, as brisma-backend would."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("prompt"), QStringLiteral("The prompt (not with --sheet)."));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The PNG file to write."));
    const QCommandLineOption seed(
        QStringLiteral("seed"), QStringLiteral("Seed."), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption width(
        QStringLiteral("width"), QStringLiteral("Width."), QStringLiteral("px"), QStringLiteral("512"));
    const QCommandLineOption height(
        QStringLiteral("height"), QStringLiteral("Height."), QStringLiteral("px"), QStringLiteral("512"));
    const QCommandLineOption steps(
        QStringLiteral("steps"), QStringLiteral("Steps."), QStringLiteral("n"), QStringLiteral("30"));
    const QCommandLineOption cfg(
        QStringLiteral("cfg"), QStringLiteral("Guidance scale."), QStringLiteral("n"), QStringLiteral("7"));
    const QCommandLineOption start(
        QStringLiteral("start"), QStringLiteral("Starting image."), QStringLiteral("file"));
    const QCommandLineOption sheet(QStringLiteral("sheet"),
        QStringLiteral("Paint every prompt of this file onto one sheet."), QStringLiteral("file"));
    parser.addOptions({seed, width, height, steps, cfg, start, sheet});
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    // With --sheet the only positional argument is the output; otherwise there are two, prompt
    // then output. showHelp ends the program, so the at() calls below stay in range.
    if (arguments.size() != (parser.isSet(sheet) ? 1 : 2))
        parser.showHelp(1);

    PaintJob job;
    job.seed = parser.value(seed).toLongLong();
    job.width = parser.value(width).toInt();
    job.height = parser.value(height).toInt();
    job.steps = parser.value(steps).toInt();
    job.cfgScale = parser.value(cfg).toDouble();
    if (parser.isSet(start))
        job.startImage = QImage(parser.value(start));
    // The job has no prompt yet, as each line of the list supplies its own. Width and height still
    // set the size painted and the shape of the cells, while 256 fixes only the cell width.
    if (parser.isSet(sheet))
        return contactSheet(parser.value(sheet), arguments.at(0), job, 256);
    job.prompt = arguments.at(0);
    const double began = processMilliseconds();
    const QImage image = ArtPainter::paint(job);
    const double painted = processMilliseconds() - began;
    const QByteArray png = PngEncoder::encode(image,
        {{QStringLiteral("prompt"), job.prompt},
            {QStringLiteral("subjects"), image.text(QStringLiteral("subjects"))}});
    // Both spans count from the same start, so the painting time is taken off: 950 ms in all after
    // 900 ms of painting leaves 50 ms for encoding.
    const double encoded = processMilliseconds() - began - painted;
    QFile file(arguments.at(1));
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    std::printf("painted in %.0f ms, encoded in %.0f ms of processor time, %lld bytes; drew: %s\n", painted,
        encoded, qint64(png.size()), qPrintable(image.text(QStringLiteral("subjects"))));
    return 0;
}
