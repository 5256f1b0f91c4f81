/*
 * Shows a result's pictures in the full-screen viewer and checks that its pager, its thumbnail
 * strip and `currentSelectedMedia` agree however the page is changed: by a thumbnail, a swipe or
 * the arrow keys. `resultWith` writes plain coloured pictures to a temporary folder, a local HTTP
 * server hands them out, and `presentViewer` puts their addresses in the view model before
 * presenting. Pictures load asynchronously, so tests that look at pixels or zoom first wait for
 * the placeholder to go. Zooming, dragging, closing and a result without images are covered as
 * well.
 */
#include "screens/library/FullMediaPreviewViewController.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/ResultImageTile.h"
#include "shell/theme/AppColor.h"
#include "support/FolderHttpServer.h"
#include "support/ScreenFixture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class tst_FullMediaPreview : public QObject
{
    Q_OBJECT

private:
    // Must stay above the server: members are initialised in order of declaration, and the server
    // is built from this folder's path.
    QTemporaryDir m_pictures;
    // Pictures arrive from web addresses, as from the backend.
    FolderHttpServer m_pictureServer {m_pictures.path()};
    std::unique_ptr<ScreenFixture> m_fixture;
    QPointer<ViewController> m_root;

    // Use at most six pictures: hues are 60 apart, so index 5 gives 300 and index 6 would give
    // 360, outside the range `fromHsv` takes. The side is part of the file name, so small and
    // large pictures have different addresses.
    CutOutModel resultWith(int count, int side = 32)
    {
        CutOutModel result;
        result.success = true;
        // Gives `images` a list before the loop appends through it; a count of 0 then yields an
        // empty list and not a missing one.
        result.images = QList<StabilityImages>();
        for (int index = 0; index < count; ++index) {
            const QString path = m_pictures.filePath(QStringLiteral("picture%1-%2.png").arg(index).arg(side));
            QImage picture(side, side, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(index * 60, 200, 200));
            picture.save(path);
            StabilityImages image;
            image.url = m_pictureServer.addressOf(path);
            result.images->append(image);
        }
        return result;
    }

    QPointer<FullMediaPreviewViewController> presentViewer(int count, int side = 32)
    {
        auto *viewer = AppStoryboard(AppStoryboard::main).instantiate<FullMediaPreviewViewController>();
        // Set before presenting, because the tests read the page and thumbnail counts as soon as
        // the viewer is up.
        viewer->fullMediaPreviewVM.stabilityResponseModel = resultWith(count, side);
        m_root->present(viewer, false);
        return viewer;
    }

private slots:
    // The folder is shared by all tests of the run, so it is checked once.
    void initTestCase() { QVERIFY(m_pictures.isValid()); }

    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        m_root = m_fixture->show(new ViewController);
    }

    void cleanup() { m_fixture.reset(); }

    void showsOnePageAndThumbnailPerImageFromTheFirst()
    {
        const auto viewer = presentViewer(4);
        QCOMPARE(viewer->previewFullImageCollectionView->count(), 4);
        QCOMPARE(viewer->resultImagesCollectionView->count(), 4);
        QCOMPARE(viewer->previewFullImageCollectionView->contentOffsetX(), 0.0);
        QCOMPARE(viewer->fullMediaPreviewVM.currentSelectedMedia, 0);

        // Pages fill the pager; thumbnails are squares of a quarter of the strip less 70 points.
        ImageStripView *pager = viewer->previewFullImageCollectionView;
        // A page is exactly as wide as the viewport, which is why later tests find page n at
        // offset n times that width.
        QCOMPARE(pager->tile(2)->size(), pager->viewport()->size());
        // The computed side is cut to whole pixels, as tile sizes are integers.
        const int side
            = int(FullMediaPreviewViewController::thumbnailSide(viewer->resultImagesCollectionView->width()));
        QCOMPARE(viewer->resultImagesCollectionView->tile(0)->size(), QSize(side, side));

        // The pictures arrive from their addresses.
        QTRY_VERIFY(!pager->tile(3)->isShowingPlaceholder());
        // Picture 3 was filled with hue 3 * 60 = 180, so this colour proves that the tile shows
        // its own picture and not a neighbour's.
        QCOMPARE(pager->tile(3)->image().pixel(0, 0), QColor::fromHsv(180, 200, 200).rgb());
    }

    void tappingAThumbnailHighlightsItAndBringsItsPageUp()
    {
        const auto viewer = presentViewer(4);
        ImageStripView *strip = viewer->resultImagesCollectionView;
        ImageStripView *pager = viewer->previewFullImageCollectionView;
        const QColor blue = AppColor::color(AppColor::appBlueColor, UserInterfaceStyle::Dark);

        // The click goes to the strip's viewport at the tile's centre, not to the tile widget.
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->tile(3)->geometry().center());

        QCOMPARE(viewer->fullMediaPreviewVM.currentSelectedMedia, 3);
        QCOMPARE(pager->contentOffsetX(), 3.0 * pager->viewport()->width());
        QCOMPARE(pager->pageAtOffset(), std::optional<int>(3));
        for (int index = 0; index < 4; ++index) {
            // Every thumbnail is checked, so a highlight left behind on picture 0, the one
            // selected at the start, would fail too.
            QCOMPARE(strip->tile(index)->borderWidth(), index == 3 ? 1.0 : 0.0);
            QCOMPARE(strip->tile(index)->borderColour(), index == 3 ? blue : QColor(Qt::transparent));
        }

        // Swiping the large pager moves the highlight with it: the marked thumbnail is always the
        // picture shown.
        pager->setContentOffsetX(1.0 * pager->viewport()->width());
        // Emitted by hand, since moving the offset from code involves no swipe that could come to
        // rest.
        emit pager->didEndDecelerating();
        QCOMPARE(viewer->fullMediaPreviewVM.currentSelectedMedia, 1);
        QCOMPARE(strip->tile(1)->borderWidth(), 1.0);
        QCOMPARE(strip->tile(3)->borderWidth(), 0.0);
    }

    void arrowKeysPageThroughThePictures_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("page");
        QTest::newRow("right") << QList<int> {Qt::Key_Right} << 1;
        // Pages 0, 1, 2 and back to 1.
        QTest::newRow("right, right, left") << QList<int> {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << 1;
        QTest::newRow("left on the first stays") << QList<int> {Qt::Key_Left} << 0;
        // Three presses reach page 3, the last of four, and the other three change nothing.
        QTest::newRow("right past the last stays") << QList<int>(6, Qt::Key_Right) << 3;
    }

    void arrowKeysPageThroughThePictures()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, page);
        const auto viewer = presentViewer(4);
        ImageStripView *pager = viewer->previewFullImageCollectionView;
        for (int key : keys) {
            // Looked up again for each key, because a press may move the focus; with nothing
            // focused the window gets the key.
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : m_fixture->window(), Qt::Key(key));
        }
        // Pager, view model and highlight are read separately, as a key could move one without the
        // others.
        QCOMPARE(pager->pageAtOffset(), std::optional<int>(page));
        QCOMPARE(viewer->fullMediaPreviewVM.currentSelectedMedia, page);
        QCOMPARE(viewer->resultImagesCollectionView->tile(page)->borderWidth(), 1.0);
    }

    void aZoomedPictureIsDraggedAboutWithinItsEdges()
    {
        const auto viewer = presentViewer(2, 600);
        ImageStripView *pager = viewer->previewFullImageCollectionView;
        ResultImageTile *tile = pager->tile(0);
        QTRY_VERIFY(!tile->isShowingPlaceholder());
        QWidget *viewport = pager->viewport();
        const QPoint middle = viewport->rect().center();

        // Fitted, a drag turns the page as before.
        QCOMPARE(tile->zoom(), 1.0);
        // Kept as the reference for the zoomed, dragged and refitted positions below.
        const QRectF fitted = tile->pictureRect();

        // Control with the equals key zooms in a step, and Control with 0 fits the picture again.
        const auto press = [&viewer](Qt::Key key) { QTest::keyClick(viewer, key, Qt::ControlModifier); };
        for (int step = 0; step < 6; ++step)
            press(Qt::Key_Equal);
        // Six steps must pass 3.0, so a step multiplies the zoom by a little over 1.2 on average
        // (1.2 to the sixth is about 2.99).
        QVERIFY(tile->zoom() > 3.0);
        QVERIFY(tile->pictureRect().width() > tile->width());
        // Zooming by key grows the picture about its centre, so the drag below starts from the
        // fitted centre.
        QCOMPARE(tile->pictureRect().center(), fitted.center());

        QTest::mousePress(viewport, Qt::LeftButton, {}, middle);
        QTest::mouseMove(viewport, middle + QPoint(40, 25));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, middle + QPoint(40, 25));
        // The picture follows the pointer one to one while it has room to move, and the page does
        // not turn.
        QCOMPARE(tile->pictureRect().center(), fitted.center() + QPointF(40, 25));
        QCOMPARE(pager->pageAtOffset(), std::optional<int>(0));

        // Far past an edge: the picture's edge stops at the tile's.
        QTest::mousePress(viewport, Qt::LeftButton, {}, middle);
        QTest::mouseMove(viewport, middle + QPoint(5000, -5000));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, middle + QPoint(5000, -5000));
        // The drag went right and up, so the left edge stops at 0 and the bottom edge at the
        // tile's height, leaving no gap there.
        QCOMPARE(tile->pictureRect().left(), 0.0);
        QCOMPARE(tile->pictureRect().bottom(), double(tile->height()));

        // Fitted again, it is centred again.
        press(Qt::Key_0);
        // Fitting drops the drag offset along with the zoom, so the whole rectangle matches the
        // first one.
        QCOMPARE(tile->pictureRect(), fitted);
    }

    void backButtonCloses()
    {
        const auto viewer = presentViewer(2);
        QTest::mouseClick(viewer->backButton, Qt::LeftButton);
        QVERIFY(!m_root->presentedViewController());
    }

    void resultWithoutImagesShowsNothing()
    {
        // Built without `presentViewer`, so the view model keeps its default response and the
        // viewer has to cope with having no result.
        auto *viewer = AppStoryboard(AppStoryboard::main).instantiate<FullMediaPreviewViewController>();
        m_root->present(viewer, false);
        QCOMPARE(viewer->previewFullImageCollectionView->count(), 0);
        QCOMPARE(viewer->resultImagesCollectionView->count(), 0);
    }
};

QTEST_MAIN(tst_FullMediaPreview)
#include "tst_FullMediaPreview.moc"
