/*
 * Drives the result screen from opening to closing and checks what it shows, stores, saves, shares
 * and asks of the backend. Each case starts in init() with a new fixture and new recording fakes,
 * opens the screen through openResult() and then reads the fakes. Two clocks are at work: delayed
 * steps sit on the fixture's manual queue and move only with runDue() or advance(), while pictures
 * and server replies need the Qt event loop, which the QTRY macros keep turning. Where a step
 * needs both, the queue is run inside the QTRY condition.
 */
#include "core/api/APIManager.h"
#include "core/viewmodel/GenerationRun.h"
#include "platform/DeploymentConfig.h"
#include "platform/MainQueue.h"
#include "platform/ManualMainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/PreferencesStore.h"
#include "platform/ReviewRequester.h"
#include "platform/ui/FakePhotoLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RecordingSharePresenter.h"
#include "platform/ui/RecordingUrlOpener.h"
#include "platform/ui/ScriptedAlertPresenter.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/ResultImageTile.h"
#include "screens/library/SaveShareMediaViewController.h"
#include "screens/library/SavedPreviewViewController.h"
#include "screens/library/TailTruncatedLabel.h"
#include "shell/widgets/CustomLoader.h"
#include "shell/widgets/CustomPageControl.h"
#include "store/DBManager.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"
#include "support/FixedReachability.h"
#include "support/FolderHttpServer.h"
#include "support/ResultScreen.h"
#include "support/ScreenFixture.h"
#include "support/ScriptedHttpServer.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <sqlite3.h>

namespace {

// Put in place of the platform's rating dialog. init() makes a new one for each case, so the count
// starts at 0 and needs no reset.
class CountingReviewRequester : public ReviewRequester
{
public:
    void requestReview() override { ++requests; }
    int requests = 0;
};

// Takes the place of the create screen as the result screen's delegate. The flags are kept in
// order, so comparing with a list of one element checks both the value and that it was reported
// just once.
class RecordingCreateScreen : public QObject, public SavedInMyProject
{
    Q_OBJECT

public:
    void setArtSavedPopup(bool artSavedPopup) override { reported.append(artSavedPopup); }
    QList<bool> reported;
};

} // namespace

class tst_SaveShareMedia : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_fixture;
    // Has to stay above m_pictureServer: members are initialised in order of declaration and the
    // server's initialiser reads this folder's path. Destruction runs the other way, so the folder
    // outlives the server.
    QTemporaryDir m_pictures;
    // Pictures arrive from web addresses, as from the backend.
    FolderHttpServer m_pictureServer {m_pictures.path()};
    std::shared_ptr<RecordingSharePresenter> m_shares;
    std::shared_ptr<CountingReviewRequester> m_reviews;
    std::shared_ptr<FakePhotoLibrary> m_photos;
    std::unique_ptr<ScriptedHttpServer> m_server;
    // The test never deletes this controller. The QPointer turns null when it is destroyed, so it
    // cannot dangle between cases.
    QPointer<ViewController> m_root;
    // A plain member of the test object, so the raw pointer handed to each screen stays valid for
    // the whole run. The price is that init() must empty its list.
    RecordingCreateScreen m_createScreen;

    // Hues are 60 degrees apart, so indexes 0 to 5 give six different colours and a pixel tells
    // which picture it came from: index 2 has hue 120.
    QColor colourOf(int index) const { return QColor::fromHsv(index * 60, 200, 220); }

    // Gives the web address of the picture with this index. The same index means the same file and
    // address in every case, so a picture fetched by one case may already be in the loader's
    // memory for the next.
    QString picture(int index)
    {
        const QString path = m_pictures.filePath(QStringLiteral("result%1.png").arg(index));
        // The folder lasts for the whole run, so the file is drawn only on first use.
        if (!QFile::exists(path)) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(colourOf(index));
            image.save(path);
        }
        return m_pictureServer.addressOf(path);
    }

    // The backend's answer as JSON, used both as a scripted server reply and as the source for
    // reply(). firstPicture shifts the pictures but not the dates: replyJson(3, 4) names pictures
    // 4, 5 and 6, dated 1700000000 to 1700000002.
    QJsonObject replyJson(int count, int firstPicture = 0)
    {
        QJsonArray images;
        for (int index = 0; index < count; ++index)
            images.append(QJsonObject {{"url", picture(firstPicture + index)}, {"date", 1700000000 + index}});
        return QJsonObject {{"success", true}, {"images", images}};
    }

    // The same pictures as replyJson(), put straight into the model so that a screen can open
    // without a request. Only the addresses are carried over; the dates are left out.
    CutOutModel reply(int count, int firstPicture = 0)
    {
        CutOutModel result;
        result.success = true;
        // Assigned before the loop so that there is a list to append to, and so that a reply of 0
        // pictures holds an empty list instead of none.
        result.images = QList<StabilityImages>();
        const QJsonArray images = replyJson(count, firstPicture).value("images").toArray();
        for (const QJsonValue &value : images) {
            StabilityImages image;
            image.url = value.toObject().value("url").toString();
            result.images->append(image);
        }
        return result;
    }

    // As the create screen opens it: inside a navigation container with its bar hidden.
    QPointer<SaveShareMediaViewController> openResult(int count, int firstPicture = 0)
    {
        auto *screen = makeResultScreen(reply(count, firstPicture), QStringLiteral("a red fox in the snow"), count);
        // Set before the screen is presented, so no report from it can be missed.
        screen->savedDelegate = &m_createScreen;
        presentResultScreen(m_root, screen, true);
        return screen;
    }

    // Reads the projects anew at each call and needs an open database. Cases compare it with a
    // count taken earlier instead of with a fixed number.
    int storedProjects() { return int(DBManager::shared().localDB()->allPromptStabilityData().size()); }

    // Waits page by page until the placeholder has given way to the picture. QTRY_VERIFY runs the
    // event loop, which lets the downloads finish, but leaves the manual queue where it is. With
    // no pages it returns at once.
    void waitForPictures(SaveShareMediaViewController *screen)
    {
        ImageStripView *pager = screen->resultImagesCollectionView;
        for (int index = 0; index < pager->count(); ++index)
            QTRY_VERIFY(!pager->tile(index)->isShowingPlaceholder());
    }

private slots:
    void initTestCase()
    {
        // One server for all cases. It must exist before the first init(), which copies its
        // address into the configuration.
        m_server = std::make_unique<ScriptedHttpServer>();
        // Fixed to online, so that the cases do not depend on the network state of the machine
        // they run on.
        APIManager::shared().setReachability(std::make_shared<FixedReachability>(true));
    }

    void init()
    {
        // Every case starts as a fresh installation.
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        // Sends the application's backend calls to the scripted server of this run.
        m_fixture->configure(
            [this](DeploymentConfig &config) { config.backendBaseUrl = m_server->baseUrl(); });
        QVERIFY(m_fixture->openProjectStore());
        // Helper is shared by the whole process, so a value set by an earlier case, such as the 2
        // in ratingRequest, would carry over. With 1 the result counts as the first creation of
        // the run.
        Helper::shared().imageCreationCountPerAppSession = 1;
        m_shares = std::make_shared<RecordingSharePresenter>();
        PlatformServices::setShareSheet(m_shares);
        m_reviews = std::make_shared<CountingReviewRequester>();
        PlatformServices::setReviewRequester(m_reviews);
        m_photos = std::make_shared<FakePhotoLibrary>();
        // Access is granted beforehand, so the save cases meet no prompt. The case about refusal
        // sets its own status.
        m_photos->setAuthorizationStatus(PhotoAuthorizationStatus::Authorized);
        UiServices::setPhotoLibrary(m_photos);
        m_createScreen.reported.clear();
        m_root = m_fixture->show(new ViewController);
    }

    void cleanup()
    {
        // The fixture goes first, while the fakes are still installed, so that whatever runs as it
        // is torn down still meets them and not the platform's own services.
        m_fixture.reset();
        PlatformServices::setShareSheet(nullptr);
        PlatformServices::setReviewRequester(nullptr);
        UiServices::setPhotoLibrary(nullptr);
    }

    void showsOnePagePerPictureAndFollowsTheSwipe()
    {
        const auto screen = openResult(4);
        QCOMPARE(screen->resultImagesCollectionView->count(), 4);
        QCOMPARE(screen->resultImagesPageControl->numberOfPages(), 4);
        QCOMPARE(screen->promptTextLabel->text(), QStringLiteral("a red fox in the snow"));

        ImageStripView *pager = screen->resultImagesCollectionView;
        // Two viewport widths are page 2 counted from 0, which is the third picture.
        pager->setContentOffsetX(2.0 * pager->viewport()->width());
        QCOMPARE(screen->resultImagesPageControl->currentPage(), 2);
    }

    void arrowKeysTurnThePages()
    {
        const auto screen = openResult(3);
        // Keys go to whatever has the focus, as they would for a user. If nothing has it, the
        // window takes them.
        QWidget *focus = QApplication::focusWidget();
        QWidget *target = focus ? focus : m_fixture->window();
        QTest::keyClick(target, Qt::Key_Right);
        QTRY_COMPARE(screen->resultImagesPageControl->currentPage(), 1);
        // From page 1 two more presses reach 2, the last of three pages, and stop there. The
        // single press to the left then gives 1, which shows that the surplus press was not
        // remembered.
        QTest::keyClick(target, Qt::Key_Right);
        QTest::keyClick(target, Qt::Key_Right);
        QTRY_COMPARE(screen->resultImagesPageControl->currentPage(), 2);
        QTest::keyClick(target, Qt::Key_Left);
        QTRY_COMPARE(screen->resultImagesPageControl->currentPage(), 1);
        // The arrows page; they never close or leave the result.
        QCOMPARE(m_root->presentedViewController() != nullptr, true);
    }

    // The session count is a QVariant so that one row can leave it unset. The last column is the
    // number of requests expected once the delay is over.
    void ratingRequest_data()
    {
        QTest::addColumn<QVariant>("sessionCount");
        QTest::addColumn<int>("creations");
        QTest::addColumn<int>("requests");
        QTest::newRow("3 sessions, first creation: asked") << QVariant(3) << 1 << 1;
        QTest::newRow("4 sessions: never asked") << QVariant(4) << 1 << 0;
        QTest::newRow("no session counted yet: asked") << QVariant() << 1 << 1;
        QTest::newRow("second creation of the run: not asked") << QVariant(2) << 2 << 0;
    }

    void ratingRequest()
    {
        QFETCH(QVariant, sessionCount);
        QFETCH(int, creations);
        QFETCH(int, requests);
        // Stored before the screen opens, since the check belongs to the opening. An empty
        // QVariant stands for a count that was never stored.
        Helper::setValue(sessionCount, PreferenceKeys::totalAppSessionCount);
        Helper::shared().imageCreationCountPerAppSession = creations;
        // The saved hint was seen in an earlier run; the rating waits for nothing.
        Helper::setValue(true, PreferenceKeys::showSavedPreview);

        const auto screen = openResult(2);
        // The two steps pin the delay to 2 seconds: nothing yet at 1.9, and the row's expected
        // number at 2.0.
        m_fixture->queue().advance(1.9);
        QCOMPARE(m_reviews->requests, 0);
        m_fixture->queue().advance(0.1);
        QCOMPARE(m_reviews->requests, requests);
        // The flag has to follow the request. With 3 sessions it is set together with the one
        // request; with 4 sessions it stays unset.
        QCOMPARE(Helper::boolForKey(PreferenceKeys::isReviewCompleteWithSessionOfApp), requests == 1);

        // A re-created result runs the check again, but the request is made once.
        screen->generationFinished(reply(2, 4));
        // Three seconds are longer than the 2 second delay, so a second request would have been
        // counted by now.
        m_fixture->queue().advance(3.0);
        QCOMPARE(m_reviews->requests, requests);
    }

    // On the queue's clock the hint opens at 0 s and closes at 5 s, and the request comes 2 s
    // after that, at 7 s. The check at 4.9 s shows that the rating does not start its 2 seconds
    // when the screen opens.
    void theRatingRequestComesOnlyAfterTheSavedHintHasClosed()
    {
        // A fresh installation's first result: the saved hint, then the rating, never together.
        const auto screen = openResult(2);
        // Runs what is already due without moving the clock. The hint is presented in this step.
        m_fixture->queue().runDue();
        const QPointer<SavedPreviewViewController> hint
            = qobject_cast<SavedPreviewViewController *>(screen->presentedViewController());
        QVERIFY(hint);

        m_fixture->queue().advance(4.9);
        QCOMPARE(screen->presentedViewController(), hint.data());
        QCOMPARE(m_reviews->requests, 0);
        m_fixture->queue().advance(0.1);
        QVERIFY(!screen->presentedViewController());
        QCOMPARE(m_reviews->requests, 0);

        m_fixture->queue().advance(2.0);
        QCOMPARE(m_reviews->requests, 1);
    }

    void theHintClosedByHandAlsoLetsTheRatingCome()
    {
        const auto screen = openResult(1);
        m_fixture->queue().runDue();
        auto *hint = qobject_cast<SavedPreviewViewController *>(screen->presentedViewController());
        QVERIFY(hint);
        QTest::mouseClick(hint->closeBtn, Qt::LeftButton);
        // The hint was closed at 0 s, so the request is due at 2 s and not at 7 s.
        m_fixture->queue().advance(2.0);
        QCOMPARE(m_reviews->requests, 1);
        // The hint's own timer, due later, closes nothing else.
        auto *next = new ViewController;
        // The clock stands at 2 s here. Advancing by 5 s carries it past the 5 s mark of the
        // hint's timer, while another controller is open in the hint's place.
        screen->present(next, false);
        m_fixture->queue().advance(5.0);
        QCOMPARE(screen->presentedViewController(), next);
    }

    void aRefusedLibraryPointsToThePhotoAccessPage()
    {
        auto opener = std::make_shared<RecordingUrlOpener>();
        UiServices::setUrlOpener(opener);
        // Replaces the access granted in init(), so the first save has to ask, and the scripted
        // answer is a refusal.
        m_photos->setAuthorizationStatus(PhotoAuthorizationStatus::NotDetermined);
        m_photos->answerPromptWith(PhotoAuthorizationStatus::Denied);
        const auto screen = openResult(1);
        waitForPictures(screen);

        // Every save after the one refusal says so, and offers the way back.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            QTest::mouseClick(screen->saveWithLogoTitleBtn, Qt::LeftButton);
            // The comma expression runs the queue at each retry and then counts. The alert may
            // need both the event loop and the queue, and running the queue once before waiting
            // could be too early.
            QTRY_VERIFY((m_fixture->queue().runDue(), m_fixture->alerts().presented().size() == attempt));
            const AlertRequest alert = m_fixture->alerts().lastPresented();
            QCOMPARE(ScriptedAlertPresenter::buttonTitles(alert),
                (QStringList {QStringLiteral("OK"), QStringLiteral("Settings")}));
            // The presenter only records alerts, so the test presses "Settings", the second
            // button, by calling its handler.
            alert.actions.at(1).handler();
            QCOMPARE(opener->settingsOpenedCount(), attempt);
        }
        // Two attempts but one prompt: the second save goes by the answer already given.
        QCOMPARE(m_photos->promptCount(), 1);
        // cleanup() does not withdraw the opener, so this case does it itself.
        UiServices::setUrlOpener(nullptr);
    }

    void savedHintAppearsOnceAndTheStoredStateGoesBack()
    {
        // Taken before the screen opens, because opening a result is what stores it.
        const int before = storedProjects();
        auto screen = openResult(2);
        m_fixture->queue().runDue();
        QCOMPARE(storedProjects(), before + 1);
        QVERIFY(screen->saveShareMediaVM.artSaved);
        QVERIFY(qobject_cast<SavedPreviewViewController *>(screen->presentedViewController()));
        // This stored flag keeps the hint from appearing again for the second result below.
        QVERIFY(Helper::boolForKey(PreferenceKeys::showSavedPreview));
        m_fixture->queue().advance(5.0);
        QVERIFY(!screen->presentedViewController());

        QTest::mouseClick(screen->backButton, Qt::LeftButton);
        QCOMPARE(m_createScreen.reported, QList<bool> {true});
        QVERIFY(!m_root->presentedViewController());

        // The next result is stored too, without the hint.
        screen = openResult(1);
        m_fixture->queue().runDue();
        QCOMPARE(storedProjects(), before + 2);
        QVERIFY(!screen->presentedViewController());
    }

    void closingBeforeTheResultIsStoredReportsNotSaved()
    {
        // With the database closed there is nowhere to store the result, so the screen has to stay
        // unsaved, show no hint and report false on the way back.
        DBManager::shared().closeLocalDB();
        const auto screen = openResult(1);
        m_fixture->queue().runDue();
        QVERIFY(!screen->saveShareMediaVM.artSaved);
        QVERIFY(!screen->presentedViewController());
        QTest::mouseClick(screen->backButton, Qt::LeftButton);
        QCOMPARE(m_createScreen.reported, QList<bool> {false});
        // Opens the shared manager again, as closing it reaches beyond this case.
        DBManager::shared().configureLocalDB();
    }

    void aResultThatCannotBeKeptIsToldOnce()
    {
        // Another process holds the projects file past both tries.
        sqlite3 *other = nullptr;
        QCOMPARE(
            sqlite3_open(QFile::encodeName(DBManager::defaultFilePath()).constData(), &other), SQLITE_OK);
        // SQLite locks by connection, so a second connection in the same process blocks the
        // application's writes just as another program would. BEGIN EXCLUSIVE takes the lock at
        // once, without waiting for a first write.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        const int alertsBefore = int(m_fixture->alerts().presented().size());
        const auto screen = openResult(1);
        m_fixture->queue().runDue();
        // The lock is given up before the checks. A failing check returns from the case at once
        // and would leave the file locked and the connection open.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        QVERIFY(!screen->saveShareMediaVM.artSaved);
        QCOMPARE(int(m_fixture->alerts().presented().size()), alertsBefore + 1);
        QCOMPARE(m_fixture->alerts().lastPresented().title, QStringLiteral("Not saved"));
        // "locked" comes from SQLite's own error text, so the alert has to carry the cause and not
        // only a general message.
        QVERIFY2(m_fixture->alerts().lastPresented().message.contains(QStringLiteral("locked")),
            qPrintable(m_fixture->alerts().lastPresented().message));
        QVERIFY(!qobject_cast<SavedPreviewViewController *>(screen->presentedViewController()));
    }

    // Both alerts share their title and their single button. What tells success from failure is
    // the message and the button's style: Cancel when saved, Default when refused.
    void saveWritesTheShownPictureToThePhotoLibrary_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("buttonStyle");
        QTest::newRow("saved") << QString() << QStringLiteral("The picture was saved.")
                               << int(AlertAction::Style::Cancel);
        QTest::newRow("refused") << QStringLiteral("Access to the photo library was refused.")
                                 << QStringLiteral("Access to the photo library was refused.")
                                 << int(AlertAction::Style::Default);
    }

    void saveWritesTheShownPictureToThePhotoLibrary()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        QFETCH(int, buttonStyle);
        if (!failure.isEmpty())
            m_photos->failNextSaveWith(failure);
        const auto screen = openResult(4);
        waitForPictures(screen);
        ImageStripView *pager = screen->resultImagesCollectionView;
        // Turned to the third page before saving. If the screen always took the first picture, the
        // colour check below would fail.
        pager->setContentOffsetX(2.0 * pager->viewport()->width());

        QTest::mouseClick(screen->saveWithLogoTitleBtn, Qt::LeftButton);
        m_fixture->queue().runDue();

        QTRY_COMPARE(m_fixture->alerts().presented().size(), 1);
        const AlertRequest alert = m_fixture->alerts().lastPresented();
        QCOMPARE(alert.title, QStringLiteral("Save"));
        QCOMPARE(alert.message, message);
        QCOMPARE(ScriptedAlertPresenter::buttonTitles(alert), QStringList {QStringLiteral("OK")});
        QCOMPARE(int(alert.actions.first().style), buttonStyle);
        if (failure.isEmpty()) {
            QCOMPARE(m_photos->savedImages().size(), 1);
            // The third picture, at its own size.
            const QImage saved = m_photos->savedImages().first();
            // Compared in points, because the saved picture may hold more pixels on a dense
            // screen: 80 by 60 pixels at ratio 2 are still 40 by 30.
            QCOMPARE(saved.deviceIndependentSize().toSize(), QSize(40, 30));
            QCOMPARE(saved.pixelColor(saved.width() / 2, saved.height() / 2).rgb(), colourOf(2).rgb());
        }
    }

    void savingBeforeThePictureArrivedSaysSo()
    {
        // Pictures no other case loaded, so that none comes from the loader's memory.
        const auto screen = openResult(2, 70);
        // Makes sure that the press below really meets a page without its picture. Otherwise the
        // case could pass or fail by the speed of the download.
        QVERIFY(screen->resultImagesCollectionView->tile(0)->isShowingPlaceholder());
        // Pressed at once, before the event loop brings the picture.
        screen->saveWithLogoTitleBtn->click();
        m_fixture->queue().runDue();
        QCOMPARE(m_fixture->alerts().presented().size(), 1);
        QCOMPARE(m_fixture->alerts().lastPresented().title, QStringLiteral("Save"));
        QVERIFY2(m_fixture->alerts().lastPresented().message.contains(QStringLiteral("still loading")),
            qPrintable(m_fixture->alerts().lastPresented().message));
        QCOMPARE(m_photos->savedImages().size(), 0);

        // Once it is there, the same press saves it.
        waitForPictures(screen);
        QTest::mouseClick(screen->saveWithLogoTitleBtn, Qt::LeftButton);
        QTRY_VERIFY((m_fixture->queue().runDue(), m_photos->savedImages().size() == 1));
    }

    void shareOffersTheShownPictureAlone()
    {
        const auto screen = openResult(2);
        waitForPictures(screen);
        QTest::mouseClick(screen->shareTitleBtn, Qt::LeftButton);
        // Checked without running the queue: the share sheet is asked for during the click itself.
        QCOMPARE(m_shares->requests().size(), 1);
        const ShareRequest request = m_shares->lastRequest();
        QVERIFY(request.image);
        QVERIFY(!request.text);
        // The pager was not moved, so the shown picture is the one with index 0.
        QCOMPARE(request.image->pixelColor(0, 0).rgb(), colourOf(0).rgb());
    }

    void resultWithoutPicturesSavesAndSharesNothing()
    {
        // The reply holds an empty list, so there is no page and no tile for the two buttons to
        // work on.
        const auto screen = openResult(0);
        QCOMPARE(screen->resultImagesCollectionView->count(), 0);
        QCOMPARE(screen->resultImagesPageControl->numberOfPages(), 0);
        QTest::mouseClick(screen->saveWithLogoTitleBtn, Qt::LeftButton);
        QTest::mouseClick(screen->shareTitleBtn, Qt::LeftButton);
        m_fixture->queue().runDue();
        QCOMPARE(m_photos->savedImages().size(), 0);
        QCOMPARE(m_shares->requests().size(), 0);
    }

    void createAgainRunsTheSameRequestAndShowsTheNewResult()
    {
        const auto screen = openResult(4);
        // Lets the opened result be stored first. Otherwise it would be counted below as if it
        // came from creating again.
        m_fixture->queue().runDue();
        const int stored = storedProjects();
        const int creations = Helper::shared().imageCreationCountPerAppSession;
        // Queued before the press, so that the request finds its answer. It brings three pictures
        // where four are shown, so the page count alone tells the new result from the old.
        m_server->enqueue(QStringLiteral("/generate/v2/prompt"),
            ScriptedReply::json(QJsonDocument(replyJson(3, 4)).toJson()));

        QTest::mouseClick(screen->reCreateTitleBtn, Qt::LeftButton);
        QTRY_COMPARE(m_server->receivedCount(), 1);
        // Same parameters: four pictures again, the prompt as typed.
        const ReceivedRequest request = m_server->received().first();
        // The prompt goes out with the name of the style behind it, here "No Style", and not as
        // the bare text shown on the screen.
        QCOMPARE(
            request.part(QStringLiteral("prompt"))->content, QByteArray("a red fox in the snow No Style"));
        QCOMPARE(request.part(QStringLiteral("samples"))->content, QByteArray("4"));

        QTRY_VERIFY((m_fixture->queue().runDue(), screen->resultImagesCollectionView->count() == 3));
        QCOMPARE(screen->resultImagesPageControl->numberOfPages(), 3);
        QCOMPARE(storedProjects(), stored + 1);
        // Creating again stores a new project but does not count as a further creation of the run.
        QCOMPARE(Helper::shared().imageCreationCountPerAppSession, creations);
        QCOMPARE(m_fixture->alerts().presented().size(), 0);
    }

    void createAgainFailureShowsTheMessage()
    {
        const auto screen = openResult(2);
        m_fixture->queue().runDue();
        m_server->enqueue(QStringLiteral("/generate/v2/prompt"),
            ScriptedReply::json(R"({"success": false, "error": "The prompt was refused."})"));
        QTest::mouseClick(screen->reCreateTitleBtn, Qt::LeftButton);
        QTRY_VERIFY((m_fixture->queue().runDue(), m_fixture->alerts().presented().size() == 1));
        QCOMPARE(m_fixture->alerts().lastPresented().title, QStringLiteral("Error"));
        QCOMPARE(m_fixture->alerts().lastPresented().message, QStringLiteral("The prompt was refused."));
        // Title comparison minds the case: this alert says "ok", while the one for saving says
        // "OK".
        QCOMPARE(ScriptedAlertPresenter::buttonTitles(m_fixture->alerts().lastPresented()),
            QStringList {QStringLiteral("ok")});
        // The two pictures opened at the start stay on the screen after the failure.
        QCOMPARE(screen->resultImagesCollectionView->count(), 2);
    }

    // Create again follows its generation on the loader as the first Create does; Cancel leaves
    // the shown result as it was, stores nothing and tells nothing.
    void createAgainShowsProgressAndCancelKeepsTheResult()
    {
        // The interval belongs to the whole process, so the old value is kept and put back at the
        // end.
        const int interval = GenerationRun::progressInterval();
        GenerationRun::setProgressInterval(20);
        const auto screen = openResult(2);
        m_fixture->queue().runDue();
        const int stored = storedProjects();
        // The held reply keeps the generation running for as long as the test needs to look at the
        // loader and cancel.
        m_server->enqueue(QStringLiteral("/generate/v2/prompt"),
            ScriptedReply::json(QJsonDocument(replyJson(3, 4)).toJson()).heldUntilReleased());
        // Progress and the cancel call.
        m_server->setFallbackReply(ScriptedReply::json(
            R"({"success":true,"state":"running","progress":0.5,"pictures":2,"picture":1,"secondsLeft":9})"));

        QTest::mouseClick(screen->reCreateTitleBtn, Qt::LeftButton);
        CustomLoader &loader = CustomLoader::shared();
        QTRY_VERIFY((m_fixture->queue().runDue(), loader.isShowing()));
        QVERIFY(loader.cancelButton()->isVisible());
        QTRY_COMPARE(loader.progressLabel()->text(), QStringLiteral("Picture 1 of 2 · 50% · about 9 s left"));

        QTest::mouseClick(loader.cancelButton(), Qt::LeftButton);
        QTRY_VERIFY((m_fixture->queue().runDue(), !loader.isShowing()));
        QVERIFY(!loader.cancelButton()->isVisible());
        // The answer that comes after all is dropped.
        m_server->releaseHeldReplies();
        // Advancing the queue brings no network data, so the late reply gets real time in qWait()
        // to arrive. The second advance then runs whatever its arrival put on the queue, and only
        // after that do the checks mean anything.
        m_fixture->queue().advance(3.0);
        QTest::qWait(200);
        m_fixture->queue().advance(3.0);
        QCOMPARE(screen->resultImagesCollectionView->count(), 2);
        QCOMPARE(storedProjects(), stored);
        QCOMPARE(m_fixture->alerts().presented().size(), 0);
        GenerationRun::setProgressInterval(interval);
    }

    // The edited result replaces what is shown and is kept as a project of its own.
    void anEditedResultIsShownAndKept()
    {
        const auto screen = openResult(2);
        m_fixture->queue().runDue();
        const int stored = storedProjects();
        // A copy of the shown request with only the prompt changed, so the screen's own data is
        // untouched until the edited result is handed over.
        StabilityAiData edited = screen->saveShareMediaVM.stabilityAIData;
        edited.prompt = QStringLiteral("a blue fox at night");
        // Handed over directly, without opening an editor. Three pictures, 2 to 4, replace the two
        // on show.
        screen->editedResultReady(edited, reply(3, 2), StyleDataModel::noneStyle());
        m_fixture->queue().advance(3.0);
        QCOMPARE(screen->promptTextLabel->text(), QStringLiteral("a blue fox at night"));
        QCOMPARE(screen->resultImagesCollectionView->count(), 3);
        QCOMPARE(storedProjects(), stored + 1);
        const QList<PromptStabilityData> projects = DBManager::shared().localDB()->allPromptStabilityData();
        // Relies on no order of the projects. The first result was stored with two pictures, so
        // one with three can only be the edited one.
        QVERIFY(std::any_of(projects.cbegin(), projects.cend(),
            [](const PromptStabilityData &project) { return project.resultImages.size() == 3; }));
        QCOMPARE(m_fixture->alerts().presented().size(), 0);
    }
};

QTEST_MAIN(tst_SaveShareMedia)
#include "tst_SaveShareMedia.moc"
