/*
 * Checks the loader's frames, how it covers the key window and gives it back, and how it follows a
 * picture generation up to its cancellation. CustomLoader::shared() is one object for the whole
 * run and keeps its state between tests, so each test that shows it also hides it at the end.
 * Progress is sent by emitting the generation's signal by hand, so no backend is needed.
 */
#include "core/viewmodel/AIArtGeneratorDelegate.h"
#include "core/viewmodel/GenerationRun.h"
#include "platform/DeploymentConfig.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/widgets/CustomLoader.h"
#include "shell/widgets/ViewTag.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestCustomLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void framesPlayLayerFortyFirst();
    void withoutAKeyWindowNothingShows();
    void showBlocksTheScreenAndHideGivesItBack();
    void followedGenerationShowsProgressAndCancels();

private:
    std::unique_ptr<ScreenFixture> m_fixture;
};

namespace {

// Counts the outcomes apart, so that a cancellation reported as a failure would be noticed.
class CancelListener : public QObject, public AIArtGeneratorDelegate
{
public:
    int cancelled = 0;
    int failed = 0;
    void generationFailed(const QString &) override { ++failed; }
    void generationFinished(const CutOutModel &) override { }
    void generationCancelled() override { ++cancelled; }
};

} // namespace

void TestCustomLoader::init()
{
    m_fixture = std::make_unique<ScreenFixture>();
    QVERIFY(m_fixture->isValid());
}

void TestCustomLoader::cleanup()
{
    m_fixture.reset();
}

void TestCustomLoader::framesPlayLayerFortyFirst()
{
    const QList<QImage> frames = CustomLoader::loadFrames();
    QCOMPARE(frames.size(), 40);
    for (const QImage &frame : frames)
        QVERIFY(!frame.isNull());
    // "Layer 40" is the cycle's start: the first dot is at its largest there.
    const auto layer = [](int number) {
        QImage image(QStringLiteral(":/images/loader/Layer %1.png").arg(number));
        image.setDevicePixelRatio(2.0);
        return image;
    };
    QCOMPARE(frames.first(), layer(40));
    // After the first frame, position and layer number agree: position 1 holds Layer 1 and
    // position 39, the last, holds Layer 39.
    QCOMPARE(frames.at(1), layer(1));
    QCOMPARE(frames.last(), layer(39));
}

void TestCustomLoader::withoutAKeyWindowNothingShows()
{
    // The fixture exists but no screen has been shown on it, so no window is key.
    QVERIFY(!Window::keyWindow());
    CustomLoader::shared().showLoader();
    QVERIFY(!CustomLoader::shared().isShowing());
    // The shield must not be left attached to anything when showing came to nothing.
    QVERIFY(!CustomLoader::shared().backImage()->parentWidget());
}

void TestCustomLoader::showBlocksTheScreenAndHideGivesItBack()
{
    auto *screen = new ViewController;
    auto *button = new QPushButton(QStringLiteral("Create"), screen);
    button->setGeometry(100, 400, 190, 44);
    m_fixture->show(screen);
    Window &window = *m_fixture->window();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(button, &QPushButton::clicked);
    // Taken in window coordinates, so that the same spot can be tapped before, during and after
    // the loader.
    const QPoint onButton = button->mapTo(&window, button->rect().center());
    // Clicks whatever widget lies on top at that spot, as a finger would. Sending the click
    // straight to the button would go past the shield and prove nothing.
    const auto tapButton = [&] {
        QWidget *target = window.childAt(onButton);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, onButton));
    };
    // Shows that the button can be reached at this spot, so that the missing click later is due to
    // the loader.
    tapButton();
    QCOMPARE(clicked.count(), 1);

    CustomLoader &loader = CustomLoader::shared();
    // Plays a view left over from earlier use: it carries the tag that showLoader() clears away,
    // and the QPointer below tells when it has been deleted.
    auto *stale = new QLabel(loader.loaderBackGround());
    ViewTag::setTag(stale, CustomLoader::removableSubviewTag);
    QPointer<QLabel> staleWatch(stale);
    // Gives hideLoader() a title to clear.
    loader.titleLabel()->setText(QStringLiteral("Creating"));

    loader.showLoader();
    QVERIFY(loader.isShowing());
    QCOMPARE(loader.backImage()->parentWidget(), &window);
    QCOMPARE(loader.backImage()->geometry(), window.rect());
    // Added in order, on top of everything in the window.
    const QObjectList children = window.children();
    // Qt keeps sibling widgets in stacking order, the lowest first, so a higher index means nearer
    // to the user.
    const auto indexOf = [&](QObject *object) { return children.indexOf(object); };
    QVERIFY(indexOf(loader.backImage()) < indexOf(loader.loaderBackGround()));
    QVERIFY(indexOf(loader.loaderBackGround()) < indexOf(loader.loaderImage()));
    // Six tenths of the window's width, rounded: 234 in a window 390 wide.
    QCOMPARE(loader.loaderImage()->geometry().width(), qRound(0.6 * window.width()));
    QCOMPARE(loader.loaderImage()->geometry().center(), window.rect().center());
    QVERIFY(!staleWatch); // subviews tagged 101 are removed
    QVERIFY(loader.loaderImage()->isAnimating());
    QCOMPARE(loader.loaderImage()->tintColor(), CustomLoader::tintColor());

    tapButton();
    QCOMPARE(clicked.count(), 1); // the screen below cannot be used
    const int first = loader.loaderImage()->currentFrame();
    // isAnimating() alone would not show that frames advance, so the test waits for a different
    // one.
    QTRY_VERIFY(loader.loaderImage()->currentFrame() != first);

    loader.hideLoader();
    QVERIFY(!loader.isShowing());
    QVERIFY(!loader.loaderImage()->isAnimating());
    QVERIFY(loader.titleLabel()->text().isEmpty());
    // Taps the same spot again: with the shield gone the button is on top once more, and the count
    // goes from 1 to 2.
    tapButton();
    QCOMPARE(clicked.count(), 2);
}

void TestCustomLoader::followedGenerationShowsProgressAndCancels()
{
    // The cancel call goes to a loopback port where nothing listens: the backend's word is not
    // needed for the user to be told.
    m_fixture->configure(
        [](DeploymentConfig &config) { config.backendBaseUrl = QUrl(QStringLiteral("http://127.0.0.1:9/")); });
    m_fixture->show(new ViewController);
    Window &window = *m_fixture->window();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CustomLoader &loader = CustomLoader::shared();

    // Without a generation to follow, the loader is as it always was.
    loader.showLoader();
    // Checked while the loader is showing, so the two are hidden on purpose and not merely for
    // want of a parent.
    QVERIFY(!loader.cancelButton()->isVisible());
    QVERIFY(!loader.progressLabel()->isVisible());

    QObject viewModel;
    CancelListener listener;
    auto *generation = new GenerationRun(&viewModel, &listener);
    // The loader is already on screen, so following a generation has to bring up the cancel button
    // at once.
    loader.follow(generation);
    QVERIFY(loader.cancelButton()->isVisible());
    // Inside the shield that covers the window, so that Tab stays on the loader.
    QCOMPARE(loader.cancelButton()->parentWidget(), loader.backImage());
    // Below the strip, inside the window.
    QVERIFY(loader.cancelButton()->geometry().top() > loader.loaderImage()->geometry().bottom());
    QVERIFY(window.rect().contains(loader.cancelButton()->geometry()));

    GenerationProgress progress;
    progress.state = GenerationProgress::State::running;
    progress.picture = 2;
    progress.pictures = 4;
    progress.fraction = 0.42;
    progress.secondsLeft = 12;
    // The fields turn into the text piece by piece: picture 2 of 4, the fraction 0.42 as 42%, and
    // 12 seconds left.
    Q_EMIT generation->progressed(progress);
    QCOMPARE(loader.progressLabel()->text(), QStringLiteral("Picture 2 of 4 · 42% · about 12 s left"));

    // Cancel is a real tap on the button, above the shield that takes every other touch.
    const QPoint onCancel = loader.cancelButton()->mapTo(&window, loader.cancelButton()->rect().center());
    // The topmost widget at the button's centre must be the button itself, or the shield would
    // swallow a real tap.
    QCOMPARE(window.childAt(onCancel), loader.cancelButton());
    QTest::mouseClick(loader.cancelButton(), Qt::LeftButton);
    // The state, the disabled button and the text change within the click itself, before any
    // reply, so a second tap cannot cancel again.
    QVERIFY(generation->isCancelling());
    QVERIFY(!loader.cancelButton()->isEnabled());
    QCOMPARE(loader.progressLabel()->text(), QStringLiteral("Cancelling…"));
    // The listener is told later, from the event loop, and exactly once. The cancel call that
    // reaches no backend must not count as a failed generation.
    QTRY_COMPARE_WITH_TIMEOUT(listener.cancelled, 1, 5000);
    QCOMPARE(listener.failed, 0);

    loader.hideLoader();
    // Hiding takes the button out of the shield again, so the next use starts without it.
    QVERIFY(!loader.cancelButton()->parentWidget());
    QVERIFY(loader.progressLabel()->text().isEmpty());
    // The configuration is shared by the process, so the loopback address is replaced by the
    // defaults.
    DeploymentConfig::setCurrent(DeploymentConfig());
}

QTEST_MAIN(TestCustomLoader)
#include "tst_CustomLoader.moc"
