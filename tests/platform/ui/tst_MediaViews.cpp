/*
 * Drives the document, image and video views through their public calls and reads the outcome back
 * from getters and signals. The PDFs and pictures are made on the spot, while the clip comes from
 * the test data folder. Playback reports its end or failure through signals some time after the
 * call returns, so those tests let the event loop run with a time limit and skip where the clip
 * cannot be decoded. Fitting and filling are checked as plain geometry, with one expected
 * rectangle for both video and still pictures.
 */
#include "platform/ui/DocumentView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/VideoPlayerView.h"
#include "platform/ui/VideoSurfaceView.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestMediaViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void documentViewShowsALocalPdf();
    void documentViewIsEmptyForAMissingOrBrokenFile_data();
    void documentViewIsEmptyForAMissingOrBrokenFile();
    void videoPlaysToItsEndAndSaysSo();
    void aMissingVideoShowsNothing();
    void destroyingAPlayingViewIsSafe();
    void aspectFitAndFill_data();
    void aspectFitAndFill();
    void animationImagesLoopInTurn();
};

void TestMediaViews::documentViewShowsALocalPdf()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("PRIVACYNOTICE_AIAPP.pdf"));
    {
        // The inner scope matters: the painter is destroyed first and ends the painting, then the
        // writer goes, so the PDF is complete on disk before the view opens it.
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Privacy notice"));
        writer.newPage();
        painter.drawText(100, 100, QStringLiteral("Page two"));
    }
    DocumentView view;
    view.resize(390, 700);
    QVERIFY(view.loadFile(path));
    QCOMPARE(view.pageCount(), 2);
    QCOMPARE(view.filePath(), path);
}

void TestMediaViews::documentViewIsEmptyForAMissingOrBrokenFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a PDF") << QByteArray("%PDF-1.4 truncated");
}

void TestMediaViews::documentViewIsEmptyForAMissingOrBrokenFile()
{
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("terms.pdf"));
    // An empty content stands for the missing file: nothing is written, so the path points at
    // nothing. The other row leaves a file that has a PDF header and no document behind it.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    DocumentView view;
    QVERIFY(!view.loadFile(path));
    QCOMPARE(view.pageCount(), 0);
    QVERIFY(view.filePath().isEmpty());
}

void TestMediaViews::videoPlaysToItsEndAndSaysSo()
{
    VideoPlayerView player;
    player.setMuted(true);
    player.resize(390, 844);
    // Both spies are attached before play(), so a signal sent during that call would be counted
    // too.
    QSignalSpy ended(&player, &VideoPlayerView::didPlayToEnd);
    QSignalSpy failed(&player, &VideoPlayerView::playbackFailed);
    QVERIFY(player.play(QStringLiteral(BRISMA_TEST_DATA_DIR "/ui/short-clip.mp4")));
    // Either outcome ends the wait, so a machine without a decoder gets to the skip below at once
    // instead of using up the 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1 || failed.count() == 1, 15000);
    if (!failed.isEmpty())
        QSKIP(qPrintable(QStringLiteral("This machine cannot decode the clip: %1")
                             .arg(failed.first().first().toString())));
    QCOMPARE(ended.count(), 1);
    QVERIFY2(player.hasFrame(), "the last frame stays in the layer");

    // Playing again discards the old player: only the new one's end is reported.
    QVERIFY(player.play(QStringLiteral(BRISMA_TEST_DATA_DIR "/ui/short-clip.mp4")));
    // The spy counts across both playbacks: 1 from the first and 1 from the second make 2.
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, 15000);
}

// A screen with a video can go away at any moment of the playback (the welcome tour closing):
// the decoder must not go on writing into a layer that is gone.
void TestMediaViews::destroyingAPlayingViewIsSafe()
{
    const QString clip = QStringLiteral(BRISMA_TEST_DATA_DIR "/ui/short-clip.mp4");
    for (int round = 0; round < 3; ++round) {
        auto *holder = new QWidget;
        holder->resize(390, 844);
        auto *player = new VideoPlayerView(holder);
        player->setMuted(true);
        player->resize(holder->size());
        holder->show();
        QSignalSpy failed(player, &VideoPlayerView::playbackFailed);
        QVERIFY(player->play(clip));
        // Waiting for the first frame makes the deletion below hit a decoder that is already
        // delivering pictures.
        QTRY_VERIFY_WITH_TIMEOUT(player->hasFrame() || !failed.isEmpty(), 15000);
        if (!failed.isEmpty()) {
            // QSKIP returns from the function, so the holder has to be deleted before it. The
            // player is its child and goes with it.
            delete holder;
            QSKIP("This machine cannot decode the clip");
        }
        delete holder;
        // Whatever the decoder still had under way is handled while the next view is made.
        QCoreApplication::processEvents();
    }
}

void TestMediaViews::aMissingVideoShowsNothing()
{
    VideoPlayerView player;
    QSignalSpy ended(&player, &VideoPlayerView::didPlayToEnd);
    // A missing file is reported by the return value, so nothing has to be waited for here.
    QVERIFY(!player.play(QStringLiteral("/nonexistent/Comap 1_2.mp4")));
    QVERIFY(!player.hasFrame());
    QVERIFY(!player.isPlaying());
    QCOMPARE(ended.count(), 0);
}

void TestMediaViews::aspectFitAndFill_data()
{
    // Fitting takes the smaller scale, 390 / 1920 = 0.203125: the height becomes 219.375 and the
    // rest is halved, (844 - 219.375) / 2 = 312.3125. Filling takes the larger, 844 / 1080: the
    // width becomes about 1500.44, and x = (390 - 1500.44) / 2, about -555.22.
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRectF>("drawn");

    // In a 390 × 844 view.
    QTest::newRow("wide video fitted: bars above and below")
        << QSizeF(1920, 1080) << int(VideoSurfaceView::ContentMode::AspectFit)
        << QRectF(0, 312.3125, 390, 219.375);
    QTest::newRow("wide video filling: cut at the sides")
        << QSizeF(1920, 1080) << int(VideoSurfaceView::ContentMode::AspectFill)
        << QRectF(-555.2222222222222, 0, 1500.4444444444443, 844);
}

void TestMediaViews::aspectFitAndFill()
{
    QFETCH(QSizeF, picture);
    QFETCH(int, mode);
    QFETCH(QRectF, drawn);
    const QRectF bounds(0, 0, 390, 844);
    const QRectF video
        = VideoSurfaceView::frameRect(picture, bounds, static_cast<VideoSurfaceView::ContentMode>(mode));
    QCOMPARE(video, drawn);
    const QRectF image = ImageView::imageRect(picture, bounds,
        mode == int(VideoSurfaceView::ContentMode::AspectFit) ? ImageView::ContentMode::ScaleAspectFit
                                                              : ImageView::ContentMode::ScaleAspectFill);
    QCOMPARE(image, drawn);
}

void TestMediaViews::animationImagesLoopInTurn()
{
    QList<QImage> frames;
    // One plain colour for each frame, so a single pixel tells which one is showing.
    for (const QColor &color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QImage frame(4, 4, QImage::Format_RGB32);
        frame.fill(color);
        frames.append(frame);
    }
    ImageView view;
    view.setAnimationImages(frames, 0.06);
    QCOMPARE(view.image().pixelColor(0, 0), QColor(Qt::red));
    view.startAnimating();
    QVERIFY(view.isAnimating());
    // Index 2 is the last of the three frames; seeing 0 after it shows that the sequence starts
    // over.
    QTRY_COMPARE(view.currentFrame(), 2);
    QTRY_COMPARE(view.currentFrame(), 0);
    view.setImage(frames.at(1));
    QVERIFY2(!view.isAnimating(), "a still picture stops the sequence");
}

QTEST_MAIN(TestMediaViews)
#include "tst_MediaViews.moc"
