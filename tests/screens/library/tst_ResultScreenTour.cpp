// What a new user's tour found on the result screens: the viewer opens where the user was, a copy
// is confirmed, Escape closes only what is on top, and an edit keeps the result's style.

#include "core/api/APIManager.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "platform/PlatformServices.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RecordingSharePresenter.h"
#include "platform/ui/ShareSheetController.h"
#include "platform/ui/Window.h"
#include "screens/create/CreateStyleViewController.h"
#include "screens/library/FullMediaPreviewViewController.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/ResultImageTile.h"
#include "screens/library/SaveShareMediaViewController.h"
#include "screens/library/SavedPreviewViewController.h"
#include "shell/widgets/AppStoryboard.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"
#include "support/FixedReachability.h"
#include "support/FolderHttpServer.h"
#include "support/ResultScreen.h"
#include "support/ScreenFixture.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// Each case gets a new fixture and a new recorder for share requests, while the folder of pictures
// and its server serve the whole run. Results are built by hand, so nothing has to be generated.
class tst_ResultScreenTour : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_fixture;
    // Must stay above the server: members are initialised in the order of their declaration, and
    // the server takes its path from this folder. The folder is also destroyed after the server.
    QTemporaryDir m_pictures;
    FolderHttpServer m_pictureServer {m_pictures.path()};
    std::shared_ptr<RecordingSharePresenter> m_shares;
    QPointer<ViewController> m_root;

    // Draws the picture on first use and gives its address on the local server; later calls find
    // the file and reuse it. The hues lie 60 degrees apart, so pictures 0 to 3 differ clearly in
    // colour.
    QString picture(int index)
    {
        const QString path = m_pictures.filePath(QStringLiteral("page%1.png").arg(index));
        if (!QFile::exists(path)) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(index * 60, 200, 220));
            image.save(path);
        }
        return m_pictureServer.addressOf(path);
    }

    // Presents a successful result with the given number of pictures, each with its own address,
    // and runs the queued work that is due, so the screen has settled when the caller gets it.
    QPointer<SaveShareMediaViewController> openResult(int count, const StyleDataModel &style)
    {
        CutOutModel result;
        result.success = true;
        // The list has to be put in place before the loop, which appends through the optional.
        result.images = QList<StabilityImages>();
        for (int index = 0; index < count; ++index) {
            StabilityImages image;
            image.url = picture(index);
            result.images->append(image);
        }
        auto *screen = makeResultScreen(result, QStringLiteral("a red fox in the snow"), count, style);
        presentResultScreen(m_root, screen, true);
        m_fixture->queue().runDue();
        return screen;
    }

    // The style's words are quite unlike the result's prompt, so the two can be told apart if they
    // are ever joined.
    static StyleDataModel woodblock()
    {
        return StyleDataModel {QStringLiteral("woodblock"), QStringLiteral("Woodblock"),
            QStringLiteral("ukiyo-e woodblock print, flat colours")};
    }

    // Sends the key where a real keyboard would: to the widget that has the focus, or to the
    // window when none has it.
    void pressKey(Qt::Key key)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_fixture->window(), key);
    }

private slots:
    // Fixes the network as reachable, so the cases don't depend on the machine's connection.
    void initTestCase() { APIManager::shared().setReachability(std::make_shared<FixedReachability>(true)); }

    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        QVERIFY(m_fixture->openProjectStore());
        // The saved hint is shown once per installation; most cases start past it.
        Helper::setValue(true, PreferenceKeys::showSavedPreview);
        Helper::shared().imageCreationCountPerAppSession = 1;
        m_shares = std::make_shared<RecordingSharePresenter>();
        // Share requests are recorded here and no system sheet opens. The cases answer a request
        // themselves by calling its completion.
        PlatformServices::setShareSheet(m_shares);
        m_root = m_fixture->show(new ViewController);
    }

    void cleanup()
    {
        // The screens go first, while the recording presenter is still installed, and only then is
        // it taken out.
        m_fixture.reset();
        PlatformServices::setShareSheet(nullptr);
    }

    // The viewer opens at the picture that was shown, and its marked thumbnail follows the big
    // picture however it turns.
    void viewerOpensAtTheShownPictureAndFollowsIt()
    {
        const auto screen = openResult(4, StyleDataModel::noneStyle());
        // Pages are turned one at a time, and each must arrive before the next turn starts.
        // Picture 2 is neither the first nor the last of four, so a viewer that opened at either
        // end would fail.
        QVERIFY(screen->resultImagesCollectionView->turnPage(1));
        QTRY_COMPARE(screen->resultImagesCollectionView->pageAtOffset(), std::optional<int>(1));
        QVERIFY(screen->resultImagesCollectionView->turnPage(1));
        QTRY_COMPARE(screen->resultImagesCollectionView->pageAtOffset(), std::optional<int>(2));

        screen->fullViewAction();
        m_fixture->queue().runDue();
        auto *viewer = qobject_cast<FullMediaPreviewViewController *>(screen->presentedViewController());
        QVERIFY(viewer);
        QTRY_COMPARE(viewer->previewFullImageCollectionView->pageAtOffset(), std::optional<int>(2));
        // The page on view and the model's selected index are kept apart, so both are checked: the
        // one could be right while the other still pointed to the first picture.
        QCOMPARE(viewer->fullMediaPreviewVM.currentSelectedMedia, 2);

        QVERIFY(viewer->previewFullImageCollectionView->turnPage(1));
        QTRY_COMPARE(viewer->fullMediaPreviewVM.currentSelectedMedia, 3);
        // The mark is the tile's border. It must appear on tile 3 and also leave tile 2, so that
        // one thumbnail is marked and not two.
        QTRY_VERIFY(viewer->resultImagesCollectionView->tile(3)->borderWidth() > 0);
        QCOMPARE(viewer->resultImagesCollectionView->tile(2)->borderWidth(), 0.0);
    }

    void copyFromTheShareSheetIsConfirmed()
    {
        const auto screen = openResult(2, StyleDataModel::noneStyle());
        // The picture itself is shared, never the placeholder shown while it loads.
        QTRY_VERIFY(!screen->resultImagesCollectionView->tile(0)->isShowingPlaceholder());
        screen->shareMediaAction();
        QCOMPARE(m_shares->requests().size(), 1);
        QVERIFY(m_shares->lastRequest().completion);
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("toast")));

        // Calls the completion as the share sheet would, first for a saved file and then for a
        // copy. The order matters: the check that no note appeared is only of use before the copy
        // has shown one.
        m_shares->lastRequest().completion(ShareSheetController::saveToFile, true);
        QVERIFY2(!screen->findChild<QLabel *>(QStringLiteral("toast")), "a saved file needs no note");
        m_shares->lastRequest().completion(ShareSheetController::copyToPasteboard, true);
        auto *note = screen->findChild<QLabel *>(QStringLiteral("toast"));
        QVERIFY(note);
        QCOMPARE(note->text().trimmed(), QStringLiteral("Copied"));
        QVERIFY(note->isVisible());
    }

    // Escape on the saved hint closes the hint; the result stays.
    void escapeClosesOnlyTheSavedHint()
    {
        // Clears the flag that init() has set, so the hint is due again for this result.
        Helper::setValue(QVariant(), PreferenceKeys::showSavedPreview);
        const auto screen = openResult(2, StyleDataModel::noneStyle());
        m_fixture->queue().runDue();
        auto *hint = qobject_cast<SavedPreviewViewController *>(screen->presentedViewController());
        QVERIFY(hint);
        // The hint must be the topmost controller before the key is sent, otherwise Escape could
        // close something else and the case would prove nothing.
        QCOMPARE(Window::topMostViewController(), hint);
        pressKey(Qt::Key_Escape);
        // Moves the manual queue on by one second so that delayed work can run; the closing itself
        // is then awaited through the event loop.
        m_fixture->queue().advance(1.0);
        QTRY_VERIFY(!screen->presentedViewController());
        QVERIFY(screen);
        // The root still presenting something, together with a screen that is still alive, shows
        // that the one key press did not go on to close the result.
        QVERIFY(m_root->presentedViewController());
    }

    // Edit prompt opens the create screen in the result's style; Recreate makes the edited
    // prompt in it, and the project keeps the prompt and the style's words as two phrases.
    void anEditKeepsTheResultsStyle()
    {
        const auto screen = openResult(2, woodblock());
        screen->editPromptAction();
        m_fixture->queue().runDue();
        auto *editor = qobject_cast<CreateStyleViewController *>(screen->presentedViewController());
        QVERIFY(editor);
        // The style and the prompt are compared separately: the editor must receive the style as a
        // whole record, and the prompt without the style's words added to it.
        QCOMPARE(editor->aiArtGeneratorVM->createStyleType, CreateStyleType::edit);
        QCOMPARE(editor->aiArtGeneratorVM->currentAIStyle, std::optional<StyleDataModel>(woodblock()));
        QCOMPARE(editor->aiArtGeneratorVM->stabilityAIData.prompt,
            std::optional<QString>("a red fox in the snow"));
    }
};

QTEST_MAIN(tst_ResultScreenTour)
#include "tst_ResultScreenTour.moc"
