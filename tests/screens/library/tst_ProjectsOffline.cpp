/*
 * Runs the projects screen against a local scripted HTTP server in two stages that share one cache
 * folder and one project store. In the first, the server hands out two pictures and the screen
 * shows them. The server is then destroyed, a new loader is started on the same folder, and the
 * screen is opened again with a third project whose picture was never served. Finally a server on
 * the same port answers for that picture, and the open screen has to pick it up. Tiles are judged
 * by their centre pixel, so each picture is one flat colour.
 */
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebImageLoader.h"
#include "screens/library/MyProjectsViewController.h"
#include "screens/library/ProjectGridCell.h"
#include "shell/widgets/AppStoryboard.h"
#include "shell/widgets/SuggestedStyleCollectionCell.h"
#include "shell/widgets/TileImageView.h"
#include "store/DBManager.h"
#include "support/ScreenFixture.h"
#include "support/ScriptedHttpServer.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

// The projects screen with the backend away: every picture seen before shows from the disk
// cache, and the ones never fetched come by themselves once the backend is back.
class tst_ProjectsOffline : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_fixture;
    QPointer<NavigationController> m_navigation;

    static QByteArray png(const QColor &colour)
    {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    static void storeProject(const QString &prompt, const QUrl &picture)
    {
        PromptStabilityData project;
        project.propmt = prompt;
        project.width = 512;
        project.height = 512;
        project.isDraft = true;
        ResultImage image;
        image.url = picture.toString();
        project.resultImages.append(image);
        ObjectStore *store = DBManager::shared().localDB();
        QVERIFY(store->write([&] { return store->add(project); }));
    }

    // A new run of the application: nothing in memory, the same cache folder.
    static void startLoader(const QString &folder)
    {
        auto loader = std::make_shared<WebImageLoader>(folder);
        loader->setRetryInterval(50);
        WebImageLoader::setShared(loader);
    }

    // The result is a QPointer, so it turns null if the screen is deleted while a test still holds
    // it. Queued work runs before the forced layout, so the tiles asked for next reflect it.
    QPointer<MyProjectsViewController> openProjects()
    {
        auto *projects = AppStoryboard(AppStoryboard::profile).instantiate<MyProjectsViewController>();
        m_navigation->pushViewController(projects, false);
        m_fixture->queue().runDue();
        projects->myProjectsCollectionView->layoutSubviewsNow();
        return projects;
    }

    static ProjectGridCell *tile(MyProjectsViewController *projects, int item)
    {
        return qobject_cast<ProjectGridCell *>(
            projects->myProjectsCollectionView->cellForItem(IndexPath::forItem(item)));
    }

    // Thumbnails are kept as JPEG: a colour comes back within a step or two.
    static bool showsColour(MyProjectsViewController *projects, int item, const QColor &expected)
    {
        // An invalid colour means no picture yet, so QTRY_VERIFY can keep polling this. For
        // Qt::red, 255/0/0, a pixel of 253/1/0 passes and 250/0/0 does not.
        const QColor shown = shownColour(projects, item);
        return shown.isValid() && qAbs(shown.red() - expected.red()) <= 3
            && qAbs(shown.green() - expected.green()) <= 3 && qAbs(shown.blue() - expected.blue()) <= 3;
    }

    static QColor shownColour(MyProjectsViewController *projects, int item)
    {
        ProjectGridCell *cell = tile(projects, item);
        if (!cell || cell->isShowingPlaceholder())
            return {};
        const QImage shown = cell->tile()->bgImageView->image();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        QVERIFY(m_fixture->openProjectStore());
        // A plain root screen goes in first, so the projects screen can be pushed and popped above
        // it.
        m_fixture->show(new ViewController, true);
        m_navigation = m_fixture->navigation();
    }

    void cleanup()
    {
        // The fixture is torn down while the shared loader is still set; clearing the loader
        // afterwards keeps it out of the next test.
        m_fixture.reset();
        WebImageLoader::setShared(nullptr);
    }

    void storedProjectsShowOfflineAndReloadWhenTheBackendIsBack()
    {
        const QString cache = m_fixture->filePath(QStringLiteral("pictures"));
        // Declared outside the block because the port and both addresses are needed after the
        // first server is gone.
        int port = 0;
        QUrl red;
        QUrl blue;
        {
            ScriptedHttpServer backend;
            port = backend.port();
            red = backend.baseUrl().resolved(QUrl(QStringLiteral("red.png")));
            blue = backend.baseUrl().resolved(QUrl(QStringLiteral("blue.png")));
            backend.enqueue(QStringLiteral("/red.png"), ScriptedReply::bytes(png(Qt::red), "image/png"));
            backend.enqueue(QStringLiteral("/blue.png"), ScriptedReply::bytes(png(Qt::blue), "image/png"));
            storeProject(QStringLiteral("red"), red);
            storeProject(QStringLiteral("blue"), blue);
            startLoader(cache);
            const QPointer<MyProjectsViewController> projects = openProjects();
            QTRY_VERIFY(showsColour(projects, 0, Qt::red));
            QTRY_VERIFY(showsColour(projects, 1, Qt::blue));
            // Popped so that the next openProjects() builds a new screen on the new loader.
            m_navigation->popViewController(false);
        }

        // The backend is gone. A project whose picture was never fetched joins the library.
        const QUrl green = QUrl(QStringLiteral("http://127.0.0.1:%1/green.png").arg(port));
        storeProject(QStringLiteral("green"), green);
        startLoader(cache);
        // The spy needs the loader that startLoader() just set, and has to be in place before the
        // screen opens to catch its first request.
        QSignalSpy network(&WebImageLoader::shared(), &WebImageLoader::networkRequestStarted);
        const QPointer<MyProjectsViewController> projects = openProjects();
        QTRY_VERIFY(showsColour(projects, 0, Qt::red));
        QTRY_VERIFY(showsColour(projects, 1, Qt::blue));
        // Waiting for one request keeps the loop from passing on an empty list. Every request so
        // far must be for green, which shows that red and blue came from the folder.
        QTRY_VERIFY(!network.isEmpty());
        for (const QList<QVariant> &started : std::as_const(network))
            QCOMPARE(started.first().toUrl(), green);
        QTest::qWait(150); // a few attempts while the backend is away
        QVERIFY(tile(projects, 2)->isShowingPlaceholder());

        // Back where it was: the placeholder fills in without the screen being opened again.
        ScriptedHttpServer back(port);
        // The stored address contains the old port, so the green picture can only arrive if the
        // new server got the same one.
        QCOMPARE(back.port(), port);
        back.enqueue(QStringLiteral("/green.png"), ScriptedReply::bytes(png(Qt::green), "image/png"));
        QTRY_VERIFY(showsColour(projects, 2, Qt::green));
        QVERIFY(showsColour(projects, 0, Qt::red));
    }
};

QTEST_MAIN(tst_ProjectsOffline)
#include "tst_ProjectsOffline.moc"
