// Resizing the window from a phone's width to a desktop's and back with 10,000 projects on the
// projects screen: the time of each frame (the resize, the grid laid out again for its new column
// count, the paint), beside the same sweep with 10 projects.
//
//   build-bench/bench/bench_resize [projects] [sweeps]      (default 10000 and 3)
#include "platform/DeploymentConfig.h"
#include "platform/PreferencesStore.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/create/CreateStyleViewController.h"
#include "screens/library/MyProjectsViewController.h"
#include "shell/widgets/AppStoryboard.h"
#include "store/DBManager.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

// Replaces everything in the local store with `count` drafts of four images each. main calls it
// before each sweep, so the 10 projects of the first run are gone before the large set goes in.
// The local database must already be open.
void fillStore(int count)
{
    ObjectStore *store = DBManager::shared().localDB();
    for (const PromptStabilityData &project : store->allPromptStabilityData())
        store->write([&] { return store->deleteObject(project); });
    // The shapes take turns: index 0 is square, 1 upright, 2 wide, 3 square again, so the grid
    // never gets a uniform set once there are two projects or more.
    static const QSize sizes[] = {QSize(512, 512), QSize(512, 768), QSize(768, 512)};
    // All the projects go in within one write; the first add that fails ends the loop and becomes
    // the result of the lambda.
    store->write([&] {
        for (int index = 0; index < count; ++index) {
            PromptStabilityData project;
            project.propmt = QStringLiteral("a lighthouse at dawn number %1").arg(index);
            project.isDraft = true;
            project.width = sizes[index % 3].width();
            project.height = sizes[index % 3].height();
            for (int image = 0; image < 4; ++image) {
                ResultImage result;
                // A closed loopback port: nothing is fetched.
                result.url = QStringLiteral("http://127.0.0.1:9/generations/%1-%2.png").arg(index).arg(image);
                result.date = 1700000000 + index;
                project.resultImages.append(result);
            }
            if (auto added = store->add(project); !added)
                return added;
        }
        return StoreResult::success();
    });
}

// Takes its own copy of the list because it sorts it. The rank is size times fraction, cut to a
// whole number: 462 frames at 0.95 give 438.9, so the value at index 438. The qMin keeps a
// fraction of 1.0 inside the list, and an empty list gives 0.
double percentile(QList<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(qMin(values.size() - 1, qsizetype(values.size() * fraction)));
}

// Builds a new window, walks to the projects screen, waits for its list to load and only then
// starts timing. Returns one time in milliseconds for each width of each run, in the order they
// were measured.
QList<double> sweep(int sweeps)
{
    Window window;
    auto *create = AppStoryboard(AppStoryboard::main).instantiate<CreateStyleViewController>();
    auto *navigation = new NavigationController(create);
    navigation->setNavigationBarHidden(true);
    window.setRootViewController(navigation);
    // The same width as the first step of the sweep, so the very first frame repaints without a
    // change of size.
    window.resize(390, 1000);
    window.makeKeyAndVisible();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "the window was not shown\n");
    // This action is expected to put the projects screen on top of the navigation stack. If
    // another screen is there, the cast below gives null and the wait is skipped.
    create->settingButtonAction();
    QApplication::processEvents();
    auto *projects = qobject_cast<MyProjectsViewController *>(navigation->topViewController());
    QElapsedTimer wait;
    wait.start();
    // Loading moves on inside the event loop, so it has to be pumped here, at most 5 ms a turn.
    // After 30 seconds the sweep starts with whatever has loaded.
    while (projects && projects->myProjectVM().hasMoreToLoad() && wait.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);

    QList<int> widths;
    // Going up gives 77 widths, 390 to 1910, and coming down 77 more, 1920 to 400: 154 frames a
    // run, 462 with the default three.
    for (int width = 390; width <= 1920; width += 20)
        widths.append(width);
    for (int width = 1920; width >= 390; width -= 20)
        widths.append(width);
    QList<double> frames;
    QElapsedTimer clock;
    for (int run = 0; run < sweeps; ++run) {
        for (int width : widths) {
            clock.start();
            window.resize(width, 1000);
            // Delivers the events the resize has posted, layout requests among them, before the
            // paint. repaint() then paints at once instead of queuing an update, so the clock
            // stops after the frame is drawn.
            QApplication::processEvents();
            window.repaint();
            frames.append(clock.nsecsElapsed() / 1e6);
        }
    }
    return frames;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication is constructed, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Read after QApplication has taken its own options out of argv. Text that is not a number
    // counts as 0.
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int sweeps = argc > 2 ? QByteArray(argv[2]).toInt() : 3;

    QTemporaryDir data;
    DeploymentConfig config;
    config.dataDir = data.path();
    config.backendBaseUrl = QUrl(QStringLiteral("http://127.0.0.1:9/"));
    // The data folder has to be in place before the database is opened below, and the database
    // before fillStore asks for it.
    DeploymentConfig::setCurrent(config);
    PreferencesStore::setStandard(std::make_shared<PreferencesStore>(data.filePath("Preferences.plist")));
    Helper::setValue(true, PreferenceKeys::appTourCompleted);
    DBManager::shared().configureLocalDB();
    ViewAnimation::setAnimationsEnabled(false);

    // Exists on Linux only; elsewhere the open fails and the printed load is empty.
    QFile load(QStringLiteral("/proc/loadavg"));
    load.open(QIODevice::ReadOnly);
    std::printf("resizing 390 -> 1920 -> 390 points wide in 20-point steps, %d sweeps; load average: %s\n",
        sweeps, load.readLine().trimmed().constData());
    for (const int size : {10, count}) {
        fillStore(size);
        const QList<double> frames = sweep(sweeps);
        std::printf("%6d projects: %lld frames, median %.2f ms, 95th percentile %.2f ms, worst %.2f ms\n", size,
            qint64(frames.size()), percentile(frames, 0.5), percentile(frames, 0.95),
            frames.isEmpty() ? 0.0 : *std::max_element(frames.begin(), frames.end()));
    }
    // Closed before `data` goes out of scope and deletes the folder holding the database file.
    DBManager::shared().closeLocalDB();
    return 0;
}
