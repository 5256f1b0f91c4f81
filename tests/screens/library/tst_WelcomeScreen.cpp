/*
 * Presents the welcome tour over a plain root screen and checks its layout, its video and what
 * pressing its button leaves behind. The tests reach the tour's single page through page() and
 * work on the widgets of that cell. Permission questions end up in a RecordingPush that init()
 * installs before anything is shown, and completion is read back from the preferences. The video
 * is prepared only after the tour is on screen, so tests that need the player wait for it first.
 */
#include "platform/PreferencesStore.h"
#include "platform/sdk/OutsideSdks.h"
#include "platform/sdk/PushNotificationSdk.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/VideoPlayerView.h"
#include "screens/library/WelcomeScreenCVCell.h"
#include "screens/library/WelcomeScreenVC.h"
#include "shell/widgets/CustomPageControl.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"
#include "support/ScreenFixture.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>

namespace {

// The push service as the tour meets it: records each permission question and answers it as
// the test says.
class RecordingPush : public PushNotificationSdk
{
public:
    void setLogLevel(int, int) override { }
    void initialize(const QVariantMap &) override { }
    void setAppId(const QString &) override { }
    // Keeps the callback without calling it, so a test can look at the state while the question is
    // still open and answer it later.
    void promptForPushNotifications(std::function<void(bool accepted)> answer) override
    {
        ++prompts;
        answers.append(std::move(answer));
    }

    int prompts = 0;
    QList<std::function<void(bool)>> answers;
};

} // namespace

class tst_WelcomeScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_fixture;
    // Held here as well as by OutsideSdks, so that a test can read the count and the kept
    // callbacks.
    std::shared_ptr<RecordingPush> m_push;
    QPointer<ViewController> m_root;

    // As the create screen shows it: from "Main", full screen.
    QPointer<WelcomeScreenVC> presentTour()
    {
        // Made by name, so the result has a general type. The cast gives null if the name leads to
        // another class, and then nothing is presented.
        auto *tour = qobject_cast<WelcomeScreenVC *>(
            AppStoryboard(AppStoryboard::main).instantiate(QStringLiteral("WelcomeScreenVC")));
        if (!tour)
            return nullptr;
        m_root->present(tour, true);
        return tour;
    }

    // Null while the collection view has no cell for item 0, which is why the layout test polls
    // this rather than asking once.
    WelcomeScreenCVCell *page(WelcomeScreenVC *tour)
    {
        return qobject_cast<WelcomeScreenCVCell *>(tour->collectionView->cellForItem(IndexPath::forItem(0)));
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        m_push = std::make_shared<RecordingPush>();
        // Comes before the first screen is shown, so that no question can reach another push
        // service.
        OutsideSdks::setPush(m_push);
        m_root = m_fixture->show(new ViewController);
    }

    void cleanup()
    {
        // The screens go before the push service they may still use.
        m_fixture.reset();
        OutsideSdks::setPush(nullptr);
    }

    void showsOnePageFillingTheScreen()
    {
        const auto tour = presentTour();
        QVERIFY(tour);
        QCOMPARE(tour->modalPresentationStyle(), ViewController::ModalPresentationStyle::FullScreen);
        QCOMPARE(tour->collectionView->numberOfItemsInSection(0), 1);
        QVERIFY(tour->collectionView->isPagingEnabled());
        WelcomeScreenCVCell *cell = page(tour);
        QVERIFY(cell);
        QCOMPARE(cell->geometry(), tour->collectionView->rect());
        QCOMPARE(tour->pageController->numberOfPages(), 1);
        QCOMPARE(tour->pageController->currentPage(), 0);
        // With this attribute clicks go through the dots to whatever lies beneath them.
        QVERIFY(tour->pageController->testAttribute(Qt::WA_TransparentForMouseEvents));

        // The promise in black with the name in red, and the button that finishes the tour.
        QCOMPARE(QTextDocumentFragment::fromHtml(cell->appNameLbl->text()).toPlainText(),
            QStringLiteral("Turn your words into art with Tolvane.Ai"));
        // Looked up in the raw markup, because the plain text compared above has lost its colours.
        QVERIFY(cell->appNameLbl->text().contains(QStringLiteral("#000000")));
        // Letter spacing is kept in 1/64 points.
        QVERIFY(qAbs(cell->appNameLbl->font().letterSpacing() - 1.33) < 1.0 / 64);
        QCOMPARE(cell->continueBtn->font().letterSpacing(), 1.5);
        QVERIFY(!cell->bgImageView->image().isNull());
        QCOMPARE(cell->shadowImageBottomConstraint, 0);
        QCOMPARE(cell->shadowImageView->geometry().bottom(), cell->rect().bottom());
    }

    void theHeadlineStaysClearOfThePicture_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("phone") << QSize(390, 844);
        QTest::newRow("smallest window") << QSize(360, 600);
        // A 1280 x 800 screen with its text at 150 %, in points.
        QTest::newRow("1280x800 at 150 % text") << QSize(853, 533);
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }

    // However short the window, the picture makes room for the headline: the two never overlap,
    // and the picture stays whole and large enough to see.
    void theHeadlineStaysClearOfThePicture()
    {
        QFETCH(QSize, window);
        // A desktop window's menu bar takes its height from the screens, as in the application.
        auto *bar = new QMenuBar;
        bar->addMenu(QStringLiteral("File"));
        m_fixture->window()->setMenuBar(bar);
        m_fixture->window()->resize(window);
        const auto tour = presentTour();
        QVERIFY(tour);
        // Three sizes must agree before anything is measured: the page, the tour, and the part of
        // the window that the menu bar leaves to screens. Before that, the geometry may come from
        // an unfinished layout.
        QTRY_VERIFY(page(tour) && page(tour)->size() == tour->size()
            && tour->size() == m_fixture->window()->screenArea().size());
        WelcomeScreenCVCell *cell = page(tour);

        const QRect headline = cell->appNameLbl->geometry();
        QVERIFY(cell->rect().contains(headline));
        // QRect::bottom() is the last row inside the rectangle, so a headline that ends on row 99
        // may stand directly above a button at y 100.
        QVERIFY(headline.bottom() < cell->continueBtn->y());
        // The label is exactly as tall as its wrapped text needs at this width: no line is cut off
        // and no height is taken from the picture for nothing.
        QCOMPARE(headline.height(), cell->appNameLbl->heightForWidth(headline.width()));
        // The cast gives both entries the same type, which a braced list in a range-for needs. The
        // video layer is held to the same rule as the still because it lies exactly over it.
        for (const QWidget *picture : {static_cast<QWidget *>(cell->bgImageView), cell->avPlayerLayer}) {
            QString where;
            // Collected for the failure message, which would otherwise not tell which of the two
            // widgets overlaps, or by how much.
            QDebug(&where) << picture->objectName() << picture->geometry() << "headline" << headline;
            QVERIFY2(!picture->geometry().intersects(headline), qPrintable(where));
        }
        // Measures the image as drawn, not the widget around it. Lying inside the view means that
        // nothing is cropped, and 200 is the smallest height accepted in any of the window sizes.
        const QRectF drawn = cell->bgImageView->drawnImageRect();
        QVERIFY(QRectF(cell->bgImageView->rect()).contains(drawn));
        QVERIFY(drawn.height() >= 200);
    }

    void finishingTheTourMarksItAndAsksForNotificationsOnce()
    {
        const auto tour = presentTour();
        // Both messages expected in this test need the category, so it stays on until the
        // permission answer has been logged.
        QLoggingCategory::setFilterRules(QStringLiteral("brisma.diagnostics.debug=true"));
        QTest::ignoreMessage(QtDebugMsg, "last cell");
        QTest::mouseClick(page(tour)->continueBtn, Qt::LeftButton);

        QCOMPARE(Helper::boolForKey(PreferenceKeys::appTourCompleted), true);
        // A second store on the same file shows that the mark has reached the disk and is not only
        // held by the running store.
        PreferencesStore reread(PreferencesStore::standard().filePath());
        QCOMPARE(reread.value(PreferenceKeys::appTourCompleted), QVariant(true));
        QCOMPARE(m_push->prompts, 1);
        // The tour closes without waiting for the answer.
        QVERIFY(!m_root->presentedViewController());

        QTest::ignoreMessage(QtDebugMsg, "User accepted notifications: true");
        // The kept callback runs only now, with the tour already dismissed, so it has to work
        // without the screen that asked.
        m_push->answers.first()(true);
        QLoggingCategory::setFilterRules(QString());
    }

    void enterFinishesTheTourWithoutATab()
    {
        const auto tour = presentTour();
        // Only an active window has a focus widget, so looking for the focus earlier would find
        // none.
        QVERIFY(QTest::qWaitForWindowActive(m_fixture->window()));
        // No Tab is sent before this, so the button must have received the focus from the screen
        // itself.
        QTRY_COMPARE(QApplication::focusWidget(), page(tour)->continueBtn);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Helper::boolForKey(PreferenceKeys::appTourCompleted), true);
        QVERIFY(!m_root->presentedViewController());
    }

    void aSecondPressAsksNothingMore()
    {
        const auto tour = presentTour();
        // Called directly because the first call dismisses the tour, leaving no button on screen
        // for a second click. No event loop runs between the two calls, as with a very quick
        // double press.
        tour->continueButtonAction();
        tour->continueButtonAction();
        QCOMPARE(m_push->prompts, 1);
    }

    void aCompletedTourOnlyCloses()
    {
        // Set before the tour is presented, so the press meets a tour that is already marked as
        // done.
        Helper::setValue(true, PreferenceKeys::appTourCompleted);
        const auto tour = presentTour();
        QTest::mouseClick(page(tour)->continueBtn, Qt::LeftButton);
        QCOMPARE(m_push->prompts, 0);
        QVERIFY(!m_root->presentedViewController());
    }

    void theVideoPlaysOverTheStillUntilItEnds()
    {
        const auto tour = presentTour();
        WelcomeScreenCVCell *cell = page(tour);
        // The video is prepared once the tour is on screen, not while its first frame is made.
        QTRY_VERIFY(cell->avPlayer);
        QCOMPARE(cell->avAvAsset, QStringLiteral(":/video/Comap 1_2.mp4"));
        QVERIFY(QFileInfo(cell->avPlayerItem).isFile());
        QVERIFY(cell->avPlayerLayer->isVisible());
        // Exactly over the still, its last frame.
        QCOMPARE(cell->avPlayerLayer->geometry(), cell->bgImageView->geometry());
        // The bundled video really decodes here.
        QTRY_VERIFY_WITH_TIMEOUT(cell->avPlayer->hasFrame(), 10000);

        // Emitted by hand so that the test need not sit through the video. Directly connected
        // slots have run when this returns, hence no wait before the checks below.
        emit cell->avPlayer->didPlayToEnd();
        QVERIFY(!cell->avPlayerLayer->isVisible());
        QVERIFY(cell->bgImageView->isVisible());
        QVERIFY(!cell->bgImageView->image().isNull());
    }

    void preparingAgainDiscardsThePlayerBefore()
    {
        const auto tour = presentTour();
        WelcomeScreenCVCell *cell = page(tour);
        QTRY_VERIFY(cell->avPlayer);
        // Watches the first player. It must be gone as soon as prepareVideo() returns; a deferred
        // delete would leave this pointer set and fail the next check.
        const QPointer<VideoPlayerView> first = cell->avPlayer;
        cell->prepareVideo();
        QVERIFY(!first);
        QVERIFY(cell->avPlayer);
        QVERIFY(cell->avPlayerLayer->isVisible());
    }

    void aMissingVideoLeavesTheStill()
    {
        const auto tour = presentTour();
        WelcomeScreenCVCell *cell = page(tour);
        // Lets the tour's own preparation finish first, or it could run after the call below and
        // bring a player back.
        QTRY_VERIFY(cell->avPlayer);
        // A path that leads to no file must leave no player and a hidden video layer, so that the
        // still is not covered.
        cell->prepareVideo(QStringLiteral(":/video/missing.mp4"));
        QVERIFY(!cell->avPlayer);
        QVERIFY(!cell->avPlayerLayer->isVisible());
        QVERIFY(!cell->bgImageView->image().isNull());
    }
};

QTEST_MAIN(tst_WelcomeScreen)
#include "tst_WelcomeScreen.moc"
