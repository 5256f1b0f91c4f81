/*
 * Drives the sheet that shows one generated project or idea, using mouse clicks and direct calls,
 * and checks what the sheet displays, stores and reports. Test data is built in memory, its
 * pictures are small files served over HTTP, and projects that are to be edited are put in the
 * store before the sheet opens. The sheet's results are read from recorders: the opener for its
 * callbacks, the pasteboard and the share presenter for platform services. Setup builds a new
 * window fixture, store and recorders for each test run, while the picture files and their server
 * last for the whole program.
 */
#include "platform/PlatformServices.h"
#include "platform/ui/MemoryPasteboard.h"
#include "platform/ui/RecordingSharePresenter.h"
#include "platform/ui/RecordingUrlOpener.h"
#include "platform/ui/UiServices.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/ResultImageTile.h"
#include "screens/library/TryTheseIdeasViewController.h"
#include "store/DBManager.h"
#include "support/FolderHttpServer.h"
#include "support/ScreenFixture.h"
#include "support/StoredProject.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Stands in for both screens that can open the sheet: the one that receives a used prompt and the
// one told about projects. One object plays both roles, so a test can also see that a callback was
// not made, by finding its list empty.
class RecordingOpener : public QObject, public SuggestedStyleDelegate, public DeletedDraftModel
{
    Q_OBJECT

public:
    void didUsePrompt(const QString &prompt, const QImage &image) override
    {
        usedPrompts.append(prompt);
        usedImages.append(image);
    }
    // Keeps just the id and the flag: false is recorded when the sheet was closed, true when the
    // project itself was deleted.
    void draftDeleted(const PromptStabilityData &project, bool isDeleted) override
    {
        drafts.append({project._id, isDeleted});
    }

    QStringList usedPrompts;
    QList<QImage> usedImages;
    QList<QPair<QUuid, bool>> drafts;
};

} // namespace

// The test slots share the members below, and the sheet gets a raw pointer to the opener, so the
// opener lives as long as this object and is emptied between tests instead of being rebuilt.
class tst_TryTheseIdeas : public QObject
{
    Q_OBJECT

private:
    // Must stay declared above the server: members are initialised in declaration order, and the
    // server takes this directory's path.
    QTemporaryDir m_data;
    // Pictures arrive from web addresses, as from the backend.
    FolderHttpServer m_pictureServer {m_data.path()};
    std::unique_ptr<ScreenFixture> m_fixture;
    // Held here as well as by the services, so that tests can read what the sheet copied.
    std::shared_ptr<MemoryPasteboard> m_pasteboard;
    std::shared_ptr<RecordingSharePresenter> m_shares;
    // A guarded pointer, which turns null by itself if the controller is destroyed.
    QPointer<ViewController> m_root;
    RecordingOpener m_opener;

    // Returns the address of a small picture, writing the file on first use. The same index gives
    // the same file for the whole run, so tests can call this again to work out which addresses
    // they expect in the store.
    QString picture(int index)
    {
        const QString path = m_data.filePath(QStringLiteral("picture%1.png").arg(index));
        if (!QFile::exists(path)) {
            QImage image(24, 16, QImage::Format_RGB32);
            // The hue differs by index, which keeps the pictures distinct. Hue has to stay below
            // 360, so indexes 0 to 7 are usable (7 gives 350).
            image.fill(QColor::fromHsv(index * 50, 200, 220));
            image.save(path);
        }
        return m_pictureServer.addressOf(path);
    }

    // Builds a project without storing it. The width and height are just the values the project
    // claims; the served picture is 24 by 16 pixels whatever is passed, and tests of picture size
    // rely on that.
    PromptStabilityData object(int images, bool isDraft, qint64 width = 512, qint64 height = 512)
    {
        PromptStabilityData data;
        data.propmt = QStringLiteral("a lighthouse in a storm");
        data.width = width;
        data.height = height;
        data.egine = QStringLiteral("Stable Diffusion v2.1");
        data.cfgScale = 9;
        data.steps = 40;
        data.sampler = QStringLiteral("k_euler");
        data.isDraft = isDraft;
        for (int index = 0; index < images; ++index) {
            ResultImage image;
            image.url = picture(index);
            // Seeds follow the index, so a seed label identifies the image shown: 1001 is the
            // second one.
            image.seed = 1000 + index;
            data.resultImages.append(image);
        }
        return data;
    }

    // A project as the projects screen has it: stored first.
    PromptStabilityData storedProject(int images)
    {
        // The returned copy has the same id as the stored project, which is how tests find it
        // again in the database.
        const PromptStabilityData project = object(images, true);
        addToProjectStore(project);
        return project;
    }

    // Presents the sheet over the root controller without animation, so tests can inspect it
    // straight away. The result is a guarded pointer because the sheet may be destroyed after it
    // closes; tests that close it go on to check the root and the opener instead.
    QPointer<TryTheseIdeasViewController> openSheet(const PromptStabilityData &data, bool fromProjects)
    {
        auto *sheet = AppStoryboard(AppStoryboard::exportMode).instantiate<TryTheseIdeasViewController>();
        // The data and delegates are set before presenting, so they are in place when the sheet
        // comes up.
        sheet->promptStabilityData = data;
        sheet->delegate = &m_opener;
        if (fromProjects)
            sheet->draftDelegate = &m_opener;
        m_root->present(sheet, false);
        return sheet;
    }

    // Reads the addresses back from the database, not from the sheet, to prove that a change was
    // saved. A project that is gone and one without images both give an empty list, so the test
    // that deletes a whole project queries the database directly.
    QStringList storedUrls(const QUuid &id)
    {
        QStringList urls;
        const auto project = DBManager::shared().localDB()->promptStabilityData(id);
        if (project) {
            for (const ResultImage &image : project->resultImages)
                urls.append(image.url.value_or(QString()));
        }
        return urls;
    }

private slots:
    void initTestCase() { QVERIFY(m_data.isValid()); }

    // Qt Test runs this before each test function and each data row, so no row sees the store or
    // the recordings of the one before.
    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        QVERIFY(m_fixture->openProjectStore());
        m_pasteboard = std::make_shared<MemoryPasteboard>();
        UiServices::setPasteboard(m_pasteboard);
        m_shares = std::make_shared<RecordingSharePresenter>();
        PlatformServices::setShareSheet(m_shares);
        UiServices::setUrlOpener(std::make_shared<RecordingUrlOpener>());
        // The opener outlives a single test, so its lists have to be emptied by hand.
        m_opener.usedPrompts.clear();
        m_opener.usedImages.clear();
        m_opener.drafts.clear();
        m_root = m_fixture->show(new ViewController);
    }

    // The fixture goes first, taking its screens down while the share presenter is still
    // installed; then the presenter is uninstalled.
    void cleanup()
    {
        m_fixture.reset();
        PlatformServices::setShareSheet(nullptr);
    }

    void showsTheObjectAndSlidesIn()
    {
        const auto sheet = openSheet(object(3, false, 768, 512), false);
        QCOMPARE(sheet->sheetOffset(), 0.0);
        QCOMPARE(sheet->backgroundTintAlpha(), 0.5);
        QCOMPARE(sheet->promtTextLabel->text(), QStringLiteral("a lighthouse in a storm"));
        QCOMPARE(sheet->aiEngineLabel->text(), QStringLiteral("Stable Diffusion v2.1"));
        QCOMPARE(sheet->cfgScaleLabel->text(), QStringLiteral("9"));
        QCOMPARE(sheet->dimensionsLabel->text(), QStringLiteral("768x512"));
        QCOMPARE(sheet->stepsValueLabel->text(), QStringLiteral("40"));
        QCOMPARE(sheet->samplerValueLabel->text(), QStringLiteral("k_euler"));
        QCOMPARE(sheet->seedValueLabel->text(), QStringLiteral("1000"));
        // An idea offers no delete.
        QVERIFY(!sheet->deleteImageButton->isVisible());

        // 768 × 512: the large pager is two thirds of its width in height.
        sheet->layoutIfNeeded();
        // The layout is forced first so that this width is final. With 768 by 512 the expected
        // height is width * 512 / 768, which is width * 2 / 3.
        const int width = sheet->fullPreviewCollectionView->width();
        QCOMPARE(sheet->fullImagePreviewHeight(), width * 2 / 3);

        ImageStripView *strip = sheet->imageListCollectionView;
        QCOMPARE(strip->count(), 3);
        // A border of 1 marks the thumbnail of the current image, and 0 marks the others.
        QCOMPARE(strip->tile(0)->borderWidth(), 1.0);
        QCOMPARE(strip->tile(1)->borderWidth(), 0.0);
        // Pictures arrive over HTTP, so this polls until the tile has its picture.
        QTRY_VERIFY(!sheet->fullPreviewCollectionView->tile(2)->isShowingPlaceholder());
    }

    void theSheetFitsWhereTheWindowHasRoom_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("phone") << QSize(390, 844) << true;
        QTest::newRow("smallest window") << QSize(360, 600) << true;
        QTest::newRow("800x1000") << QSize(800, 1000) << false;
        QTest::newRow("1280x800") << QSize(1280, 800) << false;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << false;
    }

    // In a desktop window the project shows whole without scrolling, its picture whole in an area
    // that gave way to the details; a phone-sized window scrolls, the picture as wide as the sheet.
    void theSheetFitsWhereTheWindowHasRoom()
    {
        QFETCH(QSize, window);
        QFETCH(bool, scrolls);
        // A desktop window's menu bar takes its height from the screens, as in the application.
        auto *bar = new QMenuBar;
        bar->addMenu(QStringLiteral("File"));
        // Set before the resize, so the sheet is laid out in the height that the menu bar leaves.
        m_fixture->window()->setMenuBar(bar);
        m_fixture->window()->resize(window);
        // Four images and a long prompt make the details tall, which makes fitting without
        // scrolling harder.
        PromptStabilityData project = object(4, true);
        project.propmt = QStringLiteral("a lighthouse in a storm at dusk, waves breaking over the rocks, "
                                        "gulls in the spray, oil on canvas");
        addToProjectStore(project);
        const auto sheet = openSheet(project, true);
        // Each poll handles pending events and lays the sheet out again before measuring. The
        // inner parentheses keep the commas from splitting the macro's arguments. The sheet is as
        // wide as the window up to 680: a 390 window gives 390, a 1280 one gives 680.
        QTRY_VERIFY((QCoreApplication::processEvents(), sheet->layoutIfNeeded(),
            sheet->promptDetailScrollView->viewport()->width() == std::min(window.width(), 680)));
        sheet->layoutIfNeeded();
        QCoreApplication::processEvents();

        QScrollArea *scroll = sheet->promptDetailScrollView;
        const QRect sight = scroll->viewport()->rect();
        // Gives a widget's rectangle in viewport coordinates, so it can be compared with the
        // visible area however deeply the widget is nested.
        const auto placed = [scroll](const QWidget *widget) {
            return QRect(widget->mapTo(scroll->viewport(), QPoint()), widget->size());
        };
        // Never wider than the sheet: nothing is cut off at its side.
        QCOMPARE(scroll->widget()->width(), sight.width());
        for (const QWidget *action : {sheet->deleteImageButton, sheet->starPictureButton})
            QVERIFY(action->isVisible() && placed(action).right() <= sight.right());
        // A scroll bar maximum of 0 means that the content fits and there is nothing to scroll.
        QCOMPARE(scroll->verticalScrollBar()->maximum() > 0, scrolls);
        if (scrolls) {
            // The project is 512 by 512, so a picture as wide as the sheet is also as high: 390 in
            // the phone row.
            QCOMPARE(sheet->fullImagePreviewHeight(), sight.width());
            return;
        }
        QVERIFY(sight.contains(placed(sheet->fullImageContainerView)));
        QVERIFY(sight.contains(placed(sheet->usePromptButton)));
        // For a square project the full height would equal the width; less than that means the
        // area was reduced to make room.
        QVERIFY(sheet->fullImagePreviewHeight() <= sheet->fullPreviewCollectionView->width());
        ResultImageTile *tile = sheet->fullPreviewCollectionView->tile(0);
        QTRY_VERIFY(!tile->isShowingPlaceholder());
        // Whole, and at most at its own pixels.
        QVERIFY(QRectF(tile->rect()).contains(tile->pictureRect()));
        // Image width is in device pixels and the tile's in logical ones: 24 pixels at a ratio of
        // 2 may take up 12. The 0.01 allows for rounding.
        QVERIFY(tile->pictureRect().width() <= tile->image().width() / tile->devicePixelRatioF() + 0.01);
    }

    void aSeedNeverKnownReadsAsUnknown()
    {
        // As a project stored before seeds were kept reads back.
        PromptStabilityData project = object(2, false);
        // This value marks a seed that was not recorded, so the label must show a word instead of
        // the number. The second image keeps 1001, which shows that the choice is made per image.
        project.resultImages[0].seed = ResultImage::defaultSeed;
        const auto sheet = openSheet(project, false);
        QCOMPARE(sheet->seedValueLabel->text(), QStringLiteral("Unknown"));
        ImageStripView *strip = sheet->imageListCollectionView;
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->tile(1)->geometry().center());
        QCOMPARE(sheet->seedValueLabel->text(), QStringLiteral("1001"));
    }

    void tappingAThumbnailShowsItsSeedAndPage()
    {
        const auto sheet = openSheet(object(3, false), false);
        ImageStripView *strip = sheet->imageListCollectionView;
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->tile(2)->geometry().center());
        QCOMPARE(sheet->currentImageIndex, 2);
        QCOMPARE(sheet->seedValueLabel->text(), QStringLiteral("1002"));
        QCOMPARE(sheet->fullPreviewCollectionView->pageAtOffset(), std::optional<int>(2));
        QCOMPARE(strip->tile(2)->borderWidth(), 1.0);
        QCOMPARE(strip->tile(0)->borderWidth(), 0.0);

        // A swipe that comes to rest on another page makes it current.
        ImageStripView *pager = sheet->fullPreviewCollectionView;
        // One viewport width is the offset of page 1. Moving the offset does not stand for a
        // finished swipe, so the signal that ends one is emitted by hand.
        pager->setContentOffsetX(pager->viewport()->width());
        emit pager->didEndDecelerating();
        QCOMPARE(sheet->currentImageIndex, 1);
        QCOMPARE(sheet->seedValueLabel->text(), QStringLiteral("1001"));
    }

    void copySwapsTheButtonsForOneSecond()
    {
        const auto sheet = openSheet(object(1, false), false);
        QTest::mouseClick(sheet->copyPromptButton, Qt::LeftButton);
        QCOMPARE(m_pasteboard->string(), QStringLiteral("a lighthouse in a storm"));
        QVERIFY(sheet->copyPromptButton->isHidden());
        QVERIFY(!sheet->copiedPromptButton->isHidden());

        // A second copy half a second later does not put the swap back off.
        m_fixture->queue().advance(0.5);
        // Called directly because the button is hidden by now and cannot be clicked.
        sheet->copyPromptAction();
        // The clock stands at 0.99 seconds after the first copy, and the next step brings it to
        // 1.00. Had the second copy restarted the wait, the buttons would swap back at 1.50.
        m_fixture->queue().advance(0.49);
        QVERIFY(sheet->copyPromptButton->isHidden());
        m_fixture->queue().advance(0.01);
        QVERIFY(!sheet->copyPromptButton->isHidden());
        QVERIFY(sheet->copiedPromptButton->isHidden());
    }

    void usePromptHandsItToTheOpenerAndCloses_data()
    {
        QTest::addColumn<bool>("hasPrompt");
        QTest::newRow("with a prompt") << true;
        QTest::newRow("without a prompt: closes without calling") << false;
    }

    void usePromptHandsItToTheOpenerAndCloses()
    {
        QFETCH(bool, hasPrompt);
        PromptStabilityData data = object(1, false);
        if (!hasPrompt)
            data.propmt.reset();
        const auto sheet = openSheet(data, false);
        QTest::mouseClick(sheet->usePromptButton, Qt::LeftButton);
        QCOMPARE(m_opener.usedPrompts,
            hasPrompt ? QStringList {QStringLiteral("a lighthouse in a storm")} : QStringList());
        // The sheet passes a null image along with the prompt. The check is skipped without a
        // prompt, as the list is then empty.
        if (hasPrompt)
            QVERIFY(m_opener.usedImages.first().isNull());
        QVERIFY(!m_root->presentedViewController());
    }

    void closeTellsTheProjectsScreen()
    {
        const PromptStabilityData project = storedProject(2);
        const auto sheet = openSheet(project, true);
        QTest::mouseClick(sheet->closeButton, Qt::LeftButton);
        // False reports a plain close: the project still exists.
        QCOMPARE(m_opener.drafts, (QList<QPair<QUuid, bool>> {{project._id, false}}));
        QVERIFY(!m_root->presentedViewController());
    }

    void deletingAnImageMovesTheCurrentIndex_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("nextIndex");
        QTest::addColumn<int>("nextSeed");
        // After removing index 1, the image with seed 1002 slides from index 2 to 1, so the index
        // stays and the seed changes.
        QTest::newRow("second of three: the third moves up") << 1 << 1 << 1002;
        // Index 2 no longer exists after the removal, so the index drops to 1, where seed 1001 is.
        QTest::newRow("last of three: the second becomes current") << 2 << 1 << 1001;
    }

    void deletingAnImageMovesTheCurrentIndex()
    {
        QFETCH(int, deleted);
        QFETCH(int, nextIndex);
        QFETCH(int, nextSeed);
        const PromptStabilityData project = storedProject(3);
        const auto sheet = openSheet(project, true);
        QVERIFY(sheet->deleteImageButton->isVisible());
        ImageStripView *strip = sheet->imageListCollectionView;
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->tile(deleted)->geometry().center());

        QTest::mouseClick(sheet->deleteImageButton, Qt::LeftButton);

        QStringList remaining {picture(0), picture(1), picture(2)};
        remaining.removeAt(deleted);
        QCOMPARE(storedUrls(project._id), remaining);
        QCOMPARE(sheet->currentImageIndex, nextIndex);
        QCOMPARE(sheet->seedValueLabel->text(), QString::number(nextSeed));
        QCOMPARE(strip->count(), 2);
        QCOMPARE(sheet->fullPreviewCollectionView->count(), 2);
        // While images remain, the opener is not called and the sheet stays open.
        QVERIFY(m_opener.drafts.isEmpty());
        QCOMPARE(m_root->presentedViewController(), sheet.data());

        // The next delete acts on the image now current.
        QTest::mouseClick(sheet->deleteImageButton, Qt::LeftButton);
        // With the last of three deleted first, pictures 0 and 1 remain and index 1 is current, so
        // the second delete leaves picture 0 alone.
        remaining.removeAt(nextIndex);
        QCOMPARE(storedUrls(project._id), remaining);
    }

    void deletingTheOnlyImageDeletesTheProject()
    {
        const PromptStabilityData project = storedProject(1);
        const auto sheet = openSheet(project, true);
        QTest::mouseClick(sheet->deleteImageButton, Qt::LeftButton);
        QVERIFY(!DBManager::shared().localDB()->promptStabilityData(project._id));
        // True tells the projects screen that the project is gone, and the sheet closes as well.
        QCOMPARE(m_opener.drafts, (QList<QPair<QUuid, bool>> {{project._id, true}}));
        QVERIFY(!m_root->presentedViewController());
    }

    void sharingAnIdeaSharesItsPictureWithTheLine()
    {
        // No store page configured: the user is told, and the idea is shared all the same.
        const auto sheet = openSheet(object(2, false), false);
        QTest::mouseClick(sheet->shareButton, Qt::LeftButton);
        QCOMPARE(m_fixture->alerts().lastPresented().title, QStringLiteral("Error"));
        QCOMPARE(
            m_fixture->alerts().lastPresented().message, QStringLiteral(" doesn't seem to be a valid URL or is blank"));
        // The alert is there right after the click, but the share request has to wait for the
        // picture to load, hence the polling.
        QTRY_COMPARE(m_shares->requests().size(), 1);
        const ShareRequest request = m_shares->lastRequest();
        QVERIFY(request.image);
        // The shared picture has the size of the served file, not the 512 by 512 stated in the
        // project.
        QCOMPARE(request.image->size(), QSize(24, 16));
        QCOMPARE(request.text, std::optional<QString>(QStringLiteral("Made with Tolvane\n")));
        QVERIFY(sheet->shareButton->isEnabled());
    }

    void sharingAPictureThatCannotBeReadSharesNothing()
    {
        PromptStabilityData data = object(1, false);
        // No test writes this file, so the address is well formed but there is no picture behind
        // it.
        data.resultImages[0].url = m_pictureServer.addressOf(m_data.filePath("missing.png"));
        const auto sheet = openSheet(data, false);
        QTest::mouseClick(sheet->shareButton, Qt::LeftButton);
        QVERIFY(!sheet->shareButton->isEnabled());
        // The button is disabled while the picture loads, and its return marks the end of the
        // attempt. Counting requests before that would pass even if one were still to come.
        QTRY_VERIFY(sheet->shareButton->isEnabled());
        QCOMPARE(m_shares->requests().size(), 0);
    }
};

// Widgets need a full application object, which this macro creates. The moc output is included
// below because the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(tst_TryTheseIdeas)
#include "tst_TryTheseIdeas.moc"
