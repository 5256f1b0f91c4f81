// The library screens at the size a long-time user reaches, offscreen, in one process:
// - the projects screen at 10,000 projects x 4 pictures from a warm thumbnail cache: time from
//   the tap to its first painted frame, and to every tile in sight showing its picture;
// - scrolling it from top to bottom: the time of each frame (new offset, the events that came
//   in, the paint), as percentiles;
// - the history sheet at 10,000 entries: time from the tap to its first painted frame;
// - typing into the projects screen's search field: each keystroke to its painted frame (the
//   index asked, the grid narrowed and drawn), and clearing the field back to every project;
// - resident memory after all of it.
// Each beside the same screen at 10 projects or entries (the peer: what size alone costs).
// Also: the picture disk cache fed far more pictures than it may hold, and a data folder filled
// for the command line's benchmark.
//
//   build-bench/bench/bench_library screens [projects] [runs]   (default 10000 and 7)
//   build-bench/bench/bench_library disk-cache [pictures]       (default 20000)
//   build-bench/bench/bench_library fill-store FOLDER [projects] [picture server]
//       (without a picture server: a closed port, and the thumbnails put in the cache)
//   build-bench/bench/bench_library export [pictures] [runs]   (default 1000 and 5)
//       exporting that many 512x512 pictures (4 a project) from a loopback picture server into a
//       ZIP file and into a folder: time and the peak resident memory the export added
#include "core/viewmodel/LibraryExport.h"
#include "platform/DeploymentConfig.h"
#include "platform/DiskCache.h"
#include "platform/HttpSession.h"
#include "platform/PreferencesStore.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/WebImageLoader.h"
#include "platform/ui/Window.h"
#include "screens/create/CreateStyleViewController.h"
#include "screens/library/MyProjectsViewController.h"
#include "screens/library/ProjectGridCell.h"
#include "screens/library/PromptHistoryViewController.h"
#include "shell/widgets/AppStoryboard.h"
#include "store/DBManager.h"
#include "store/Helper.h"
#include "store/LocalDataManager.h"
#include "store/PreferenceKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QEventLoop>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <httplib.h>
#include <thread>

namespace {

// The grid's column on a 390-point screen: two columns, 10 points around and between.
constexpr int gridColumnWidth = (390 - 3 * 10) / 2;

QString sentence(int seed)
{
    static const QStringList words {"a", "lighthouse", "at", "dawn", "over", "stormy", "sea", "oil",
        "painting", "cinematic", "light", "fox", "in", "the", "snow", "intricate", "detail", "castle",
        "misty", "forest"};
    QStringList picked;
    for (int index = 0; index < 10; ++index)
        picked.append(words.at((seed * 7 + index * 13 + index * seed) % words.size()));
    return picked.join(u' ');
}

// By default a closed loopback port: nothing is fetched, everything comes from the cache.
QString &pictureServer()
{
    static QString base = QStringLiteral("http://127.0.0.1:9");
    return base;
}

QString imageUrl(int project, int image)
{
    return QStringLiteral("%1/generations/%2-%3.png").arg(pictureServer()).arg(project).arg(image);
}

QSize projectSize(int index)
{
    static const QSize sizes[] = {QSize(512, 512), QSize(512, 768), QSize(768, 512)};
    return sizes[index % 3];
}

QByteArray thumbnailBytes(const QSize &size, int shade)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(shade * 29 % 360, 160, 200));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 6));
    painter.drawEllipse(image.rect().adjusted(20, 20, -20, -20));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

void fillStore(int count)
{
    ObjectStore *store = DBManager::shared().localDB();
    for (const PromptStabilityData &project : store->allPromptStabilityData())
        store->write([&] { return store->deleteObject(project); });
    store->write([&] {
        for (int index = 0; index < count; ++index) {
            PromptStabilityData project;
            project.propmt = sentence(index);
            project.isDraft = true;
            project.width = projectSize(index).width();
            project.height = projectSize(index).height();
            for (int image = 0; image < 4; ++image) {
                ResultImage result;
                result.url = imageUrl(index, image);
                result.date = 1700000000 + index;
                project.resultImages.append(result);
            }
            if (auto added = store->add(project); !added)
                return added;
        }
        return StoreResult::success();
    });
}

// Stores `count` projects and puts a thumbnail of each first picture in the disk cache, at the
// width the grid asks for.
void fillLibrary(int count, int thumbnailWidth)
{
    fillStore(count);
    const int width = WebImageLoader::thumbnailWidth(thumbnailWidth);
    QList<QByteArray> thumbnails;
    for (int shade = 0; shade < 36; ++shade) {
        const QSize size = projectSize(shade);
        thumbnails.append(thumbnailBytes(QSize(width, width * size.height() / size.width()), shade));
    }
    DiskCache &disk = WebImageLoader::shared().diskCache();
    for (int index = 0; index < count; ++index)
        disk.write(WebImageLoader::diskCacheName(QUrl(imageUrl(index, 0)), width), thumbnails.at(index % 36));
}

void fillHistory(int count)
{
    QList<PromptDataModel> history;
    for (int index = 0; index < count; ++index) {
        const double time = 1700000000.0 + (count - index) * 37.25;
        history.append({qint64(time), sentence(index), time});
    }
    PreferencesStore::standard().setValue(
        PreferenceKeys::promptHistoryData, *LocalDataManager::encodeHistory(history));
}

// Notes the first paint of any widget of the given class (or inside one).
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const char *className)
        : m_className(className)
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_painted && event->type() == QEvent::Paint) {
            for (QObject *object = watched; object; object = object->parent()) {
                if (object->inherits(m_className)) {
                    m_painted = true;
                    break;
                }
            }
        }
        return false;
    }

private:
    const char *m_className;
    bool m_painted = false;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

double percentile(QList<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(qMin(values.size() - 1, qsizetype(values.size() * fraction)));
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0.0;
}

bool allTilesShowPictures(MyProjectsViewController *projects)
{
    const QList<CollectionViewCell *> cells = projects->myProjectsCollectionView->visibleCells();
    return !cells.isEmpty() && std::all_of(cells.begin(), cells.end(), [](CollectionViewCell *cell) {
        auto *tile = qobject_cast<ProjectGridCell *>(cell);
        return tile && !tile->isShowingPlaceholder();
    });
}

struct Screens
{
    Window window;
    NavigationController *navigation = nullptr;
    CreateStyleViewController *create = nullptr;

    Screens()
    {
        create = AppStoryboard(AppStoryboard::main).instantiate<CreateStyleViewController>();
        navigation = new NavigationController(create);
        navigation->setNavigationBarHidden(true);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        if (!QTest::qWaitForWindowExposed(&window))
            std::fprintf(stderr, "the window was not shown\n");
        QApplication::processEvents();
    }

    QAbstractButton *button(const char *name) const
    {
        return create->findChild<QAbstractButton *>(QString::fromLatin1(name));
    }
};

// Back to the create screen. The screen left is deleted later, as the application's event loop
// would: the bench runs none, and without this every screen opened would stay in memory.
void leave(Screens &screens)
{
    screens.navigation->popViewController(false);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct OpenTimes
{
    QList<double> firstFrame;
    QList<double> picturesInSight;
    QList<double> everyProject;
};

// The screen reads the projects after its first screenful a page at a time: until the last page
// is in, the grid is shorter than the library.
void waitForEveryProject(MyProjectsViewController *projects)
{
    QElapsedTimer clock;
    clock.start();
    while (projects && projects->myProjectVM().hasMoreToLoad() && clock.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Taps the projects button `runs` times (going back between), from a memory-cold loader.
OpenTimes openProjects(Screens &screens, int runs)
{
    OpenTimes times;
    for (int run = 0; run < runs; ++run) {
        WebImageLoader::shared().clearMemory();
        FirstPaint paint("MyProjectsViewController");
        QElapsedTimer clock;
        clock.start();
        screens.button("settingButton")->click();
        while (!paint.painted())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        times.firstFrame.append(clock.nsecsElapsed() / 1e6);
        auto *projects = qobject_cast<MyProjectsViewController *>(screens.navigation->topViewController());
        while (projects && !allTilesShowPictures(projects) && clock.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            screens.window.repaint();
        }
        times.picturesInSight.append(clock.nsecsElapsed() / 1e6);
        waitForEveryProject(projects);
        times.everyProject.append(clock.nsecsElapsed() / 1e6);
        leave(screens);
    }
    return times;
}

struct ScrollTimes
{
    QList<double> frames;
    int placeholdersAtEnd = 0;
};

// From the top to the bottom in steps of `step` points; each frame: the new offset, the events
// that arrived (decoded pictures), the paint.
ScrollTimes scrollProjects(Screens &screens, int step)
{
    ScrollTimes times;
    screens.button("settingButton")->click();
    QApplication::processEvents();
    auto *projects = qobject_cast<MyProjectsViewController *>(screens.navigation->topViewController());
    if (!projects)
        return times;
    waitForEveryProject(projects);
    CollectionView *grid = projects->myProjectsCollectionView;
    const double bottom = grid->contentSize().height() - grid->height();
    QElapsedTimer clock;
    for (double y = 0; y <= bottom; y += step) {
        clock.start();
        grid->setContentOffset(QPointF(0, y));
        QApplication::processEvents();
        screens.window.repaint();
        times.frames.append(clock.nsecsElapsed() / 1e6);
    }
    QElapsedTimer settle;
    settle.start();
    while (!allTilesShowPictures(projects) && settle.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    for (CollectionViewCell *cell : grid->visibleCells()) {
        if (auto *tile = qobject_cast<ProjectGridCell *>(cell); tile && tile->isShowingPlaceholder())
            ++times.placeholdersAtEnd;
    }
    leave(screens);
    return times;
}

struct KeystrokeTimes
{
    QList<double> keystrokes;
    QList<double> clears;
    qsizetype shownAtEnd = 0;
};

// Types `typed` into the projects screen's search field one key at a time, `runs` times, and
// clears the field after each run; each key: the key press, the redraw it asks for on the main
// queue, the paint.
KeystrokeTimes typeInProjectsSearch(Screens &screens, const QString &typed, int runs)
{
    KeystrokeTimes times;
    screens.button("settingButton")->click();
    QApplication::processEvents();
    auto *projects = qobject_cast<MyProjectsViewController *>(screens.navigation->topViewController());
    if (!projects)
        return times;
    waitForEveryProject(projects);
    const auto frame = [&](QElapsedTimer &clock, QList<double> &into) {
        QApplication::processEvents();
        QApplication::processEvents();
        screens.window.repaint();
        into.append(clock.nsecsElapsed() / 1e6);
    };
    QElapsedTimer clock;
    for (int run = 0; run < runs; ++run) {
        for (const QChar key : typed) {
            clock.start();
            QTest::keyClick(projects->searchField, key.toLatin1());
            frame(clock, times.keystrokes);
        }
        times.shownAtEnd = projects->myProjectVM().promptStabilityData.size();
        clock.start();
        projects->searchField->clear();
        frame(clock, times.clears);
    }
    leave(screens);
    return times;
}

QList<double> openHistory(Screens &screens, int runs)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        FirstPaint paint("PromptHistoryViewController");
        QElapsedTimer clock;
        clock.start();
        screens.button("promptHistoryButton")->click();
        while (!paint.painted())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        times.append(clock.nsecsElapsed() / 1e6);
        if (ViewController *sheet = screens.create->presentedViewController())
            sheet->dismiss(false);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return times;
}

// Whole pictures of about the size the backend sends, each one different.
int diskCache(int pictures)
{
    QTemporaryDir folder;
    DiskCache cache(folder.path(), WebImageLoader::defaultDiskCacheBytes);
    QList<double> writes;
    QElapsedTimer clock;
    qint64 written = 0;
    for (int index = 0; index < pictures; ++index) {
        QByteArray bytes = thumbnailBytes(QSize(512, 512), index);
        bytes.append(QByteArray::number(index).repeated(20000)); // pictures of ~80-120 KB
        clock.start();
        cache.write(WebImageLoader::diskCacheName(QUrl(imageUrl(index, 0))), bytes);
        writes.append(clock.nsecsElapsed() / 1e6);
        written += bytes.size();
    }
    qint64 onDisk = 0;
    int files = 0;
    for (const QFileInfo &file : QDir(folder.path()).entryInfoList(QDir::Files)) {
        onDisk += file.size();
        ++files;
    }
    std::printf("disk cache: %d distinct pictures, %.0f MB written; bound %.0f MB; on disk after: %.1f MB "
                "in %d files (%s); write median %.2f ms, 95th percentile %.2f ms\n",
        pictures, written / 1048576.0, WebImageLoader::defaultDiskCacheBytes / 1048576.0, onDisk / 1048576.0,
        files, onDisk <= WebImageLoader::defaultDiskCacheBytes ? "within the bound" : "OVER THE BOUND",
        median(writes), percentile(writes, 0.95));
    return onDisk <= WebImageLoader::defaultDiskCacheBytes ? 0 : 1;
}

int screens(int count, int runs)
{
    QTemporaryDir data;
    DeploymentConfig config;
    config.dataDir = data.path();
    config.backendBaseUrl = QUrl(QStringLiteral("http://127.0.0.1:9/"));
    DeploymentConfig::setCurrent(config);
    PreferencesStore::setStandard(std::make_shared<PreferencesStore>(data.filePath("Preferences.plist")));
    Helper::setValue(true, PreferenceKeys::appTourCompleted);
    DBManager::shared().configureLocalDB();
    ViewAnimation::setAnimationsEnabled(false);

    const int columnWidth = gridColumnWidth;
    QFile load(QStringLiteral("/proc/loadavg"));
    load.open(QIODevice::ReadOnly);
    std::printf("projects: %d x 4 pictures; runs: %d; load average: %s\n", count, runs,
        load.readLine().trimmed().constData());

    for (const int size : {10, count}) {
        fillLibrary(size, columnWidth);
        fillHistory(size);
        Screens screens;
        const OpenTimes open = openProjects(screens, runs);
        const QList<double> history = openHistory(screens, runs);
        std::printf("%6d projects: first frame after the tap median %6.1f ms (min %.1f); every tile in "
                    "sight with its picture %6.1f ms; every project in the grid %6.1f ms\n",
            size, median(open.firstFrame), *std::min_element(open.firstFrame.begin(), open.firstFrame.end()),
            median(open.picturesInSight), median(open.everyProject));
        std::printf(
            "%6d entries:  history sheet first frame after the tap median %6.1f ms\n", size, median(history));
        if (size == count) {
            const ScrollTimes scroll = scrollProjects(screens, 120);
            std::printf("scrolling %d projects top to bottom, 120 points a frame: %lld frames, median "
                        "%.2f ms, 95th percentile %.2f ms, 99th %.2f ms, worst %.2f ms; tiles left "
                        "without a picture at the end: %d\n",
                count, qint64(scroll.frames.size()), median(scroll.frames), percentile(scroll.frames, 0.95),
                percentile(scroll.frames, 0.99),
                scroll.frames.isEmpty() ? 0.0 : *std::max_element(scroll.frames.begin(), scroll.frames.end()),
                scroll.placeholdersAtEnd);
            const QString typed = QStringLiteral("lighthouse sto");
            const KeystrokeTimes search = typeInProjectsSearch(screens, typed, runs);
            std::printf("typing \"%s\" into the projects search, %d runs: per keystroke to its frame median "
                        "%.2f ms, 95th percentile %.2f ms, worst %.2f ms (%lld projects shown at the end); "
                        "clearing the field back to all %d: median %.2f ms\n",
                qPrintable(typed), runs, median(search.keystrokes), percentile(search.keystrokes, 0.95),
                search.keystrokes.isEmpty()
                    ? 0.0
                    : *std::max_element(search.keystrokes.begin(), search.keystrokes.end()),
                qint64(search.shownAtEnd), count, median(search.clears));
            std::printf(
                "resident memory after the library was scrolled end to end: %.1f MB\n", residentMegabytes());
        }
    }
    DBManager::shared().closeLocalDB();
    return 0;
}

// The process's peak resident memory since the last reset, in megabytes.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0.0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

int exportPictures(int pictures, int runs)
{
    // A picture that compresses as generated ones do (noise over a gradient), about 0.5 MB as PNG.
    QImage picture(512, 512, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < 512; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < 512; ++x)
            line[x] = qRgb((x / 2 + int(noise.bounded(40))) & 255, (y / 2 + int(noise.bounded(40))) & 255, 128);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const std::string body(png.constData(), size_t(png.size()));

    httplib::Server server;
    server.Get(R"(/generations/.*)", [&body](const httplib::Request &, httplib::Response &response) {
        response.set_content(body, "image/png");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&server] { server.listen_after_bind(); });
    pictureServer() = QStringLiteral("http://127.0.0.1:%1").arg(port);

    QList<PromptStabilityData> projects;
    for (int index = 0; index * 4 < pictures; ++index) {
        PromptStabilityData project;
        project.propmt = sentence(index);
        project.isDraft = true;
        for (int image = 0; image < 4 && index * 4 + image < pictures; ++image) {
            ResultImage result;
            result.url = imageUrl(index, image);
            result.seed = 1000 + index;
            project.resultImages.append(result);
        }
        projects.append(project);
    }

    std::printf("exporting %d pictures of %.0f KB each (%lld projects)\n", pictures, png.size() / 1024.0,
        static_cast<long long>(projects.size()));
    for (const char *kind : {"zip", "folder"}) {
        QList<double> times;
        QList<double> peaks;
        for (int run = 0; run < runs; ++run) {
            QTemporaryDir out;
            const QString target = out.filePath(qstrcmp(kind, "zip") == 0 ? QStringLiteral("export.zip")
                                                                          : QStringLiteral("export"));
            resetPeak();
            const double before = peakMegabytes();
            LibraryExport exporter(projects, target, HttpSession::shared());
            QEventLoop loop;
            bool ok = false;
            QObject::connect(&exporter, &LibraryExport::finished, &loop, [&](bool done, const QString &message) {
                ok = done && exporter.missing().isEmpty();
                if (!ok)
                    std::fprintf(stderr, "%s\n", qPrintable(message));
                loop.quit();
            });
            QElapsedTimer timer;
            timer.start();
            exporter.start();
            loop.exec();
            times.append(double(timer.elapsed()));
            peaks.append(peakMegabytes() - before);
            if (!ok)
                return 1;
        }
        std::sort(times.begin(), times.end());
        std::sort(peaks.begin(), peaks.end());
        std::printf("export into a %s: median %.0f ms (min %.0f, max %.0f), peak resident memory added: median "
                    "%.1f MB (max %.1f)\n",
            kind, times.at(times.size() / 2), times.first(), times.last(), peaks.at(peaks.size() / 2), peaks.last());
    }
    server.stop();
    serving.join();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("screens");
    const auto number
        = [&](int index, int fallback) { return argc > index ? QByteArray(argv[index]).toInt() : fallback; };
    if (mode == "disk-cache")
        return diskCache(number(2, 20000));
    if (mode == "export")
        return exportPictures(number(2, 1000), number(3, 5));
    if (mode == "fill-store" && argc > 2) {
        DeploymentConfig config;
        config.dataDir = QString::fromLocal8Bit(argv[2]);
        DeploymentConfig::setCurrent(config);
        DBManager::shared().configureLocalDB();
        if (argc > 4) {
            pictureServer() = QString::fromLocal8Bit(argv[4]);
            fillStore(number(3, 10000));
        } else {
            fillLibrary(number(3, 10000), gridColumnWidth);
        }
        DBManager::shared().closeLocalDB();
        return 0;
    }
    return screens(number(2, 10000), number(3, 7));
}
