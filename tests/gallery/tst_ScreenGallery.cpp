#include "core/api/APIManager.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "FontManager.h"
#include "gallery/TextContrast.h"
#include "platform/DeploymentConfig.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/FakePhotoLibrary.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PresentationContainer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/Window.h"
#include "screens/create/CreateStyleView.h"
#include "screens/create/CreateStyleViewController.h"
#include "screens/create/CreateWithImagesView.h"
#include "screens/create/ExpertModeView.h"
#include "screens/create/NumberOfImagesPopUpViewController.h"
#include "screens/create/PromptTextView.h"
#include "screens/create/StyleStripView.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/MyProjectsViewController.h"
#include "screens/library/ResultImageTile.h"
#include "screens/library/SaveShareMediaViewController.h"
#include "screens/library/SettingViewController.h"
#include "server/BackendServer.h"
#include "shell/app/AppDelegate.h"
#include "shell/app/RootScreenFactory.h"
#include "shell/theme/AppStyle.h"
#include "shell/theme/Theme.h"
#include "shell/widgets/AIStyleCollectionCell.h"
#include "shell/widgets/CustomLoader.h"
#include "shell/widgets/CustomSwitch.h"
#include "store/DBManager.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"
#include "support/FixedReachability.h"
#include "support/ScreenFixture.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

constexpr int networkTimeoutMs = 60000;

template<typename T> qsizetype visibleChildren(const QWidget *parent)
{
    const QList<T *> children = parent->findChildren<T *>();
    return std::count_if(children.begin(), children.end(), [](const T *child) { return child->isVisible(); });
}

} // namespace

// Every screen and pop-up of the application, in both themes, as a user reaches them: started
// the way the process starts, against the reference backend in this process. Each view is
// written as a picture into the build folder (gallery/<theme>/) for people to look at, and the
// text of every label and button on it must stand out from what is actually behind it.
class tst_ScreenGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void everyScreenIsReadable_data();
    void everyScreenIsReadable();

private:
    void launch(Theme theme);
    void settle();
    ViewController *top() const { return Window::topMostViewController(); }
    template<typename T> T *topAs() const { return qobject_cast<T *>(top()); }
    // Grabs the window, keeps the picture, and reads every text on `screen` (the top screen when
    // none is named; nothing is read for a view that only covers the screen, as the loader).
    void shoot(const QString &name, QWidget *screen = nullptr, bool read = true);
    void dismissTop();

    QTemporaryDir m_backendDir;
    std::unique_ptr<BackendServer> m_backend;
    std::unique_ptr<ScreenFixture> m_fixture;
    std::shared_ptr<FakePhotoLibrary> m_photos;
    std::unique_ptr<AppDelegate> m_appDelegate;
    QPointer<NavigationController> m_navigation;
    QString m_theme;
    QDir m_pictures;
    QStringList m_unreadable;
};

void tst_ScreenGallery::initTestCase()
{
    QVERIFY(m_backendDir.isValid());
    BackendConfig backend;
    backend.port = 0;
    backend.dataDir = m_backendDir.path();
    m_backend = std::make_unique<BackendServer>(backend);
    QVERIFY2(m_backend->start(), qPrintable(m_backend->errorString()));

    m_fixture = std::make_unique<ScreenFixture>();
    QVERIFY(m_fixture->isValid());
    m_fixture->configure([this](DeploymentConfig &config) { config.backendBaseUrl = m_backend->baseUrl(); });
    APIManager::shared().setReachability(std::make_shared<FixedReachability>(true));

    // The look the process sets up before its first screen.
    QApplication::setFont(FontManager::shared().systemFont(15.0));
    AppStyle::install();

    // The real alerts, share sheet and rating card: they are screens of their own to look at.
    UiServices::installPlatformServices();
    m_photos = std::make_shared<FakePhotoLibrary>();
    m_photos->setAuthorizationStatus(PhotoAuthorizationStatus::Authorized);
    UiServices::setPhotoLibrary(m_photos);
}

void tst_ScreenGallery::cleanupTestCase()
{
    m_fixture->closeWindow();
    m_fixture->runMainQueue();
    DBManager::shared().closeLocalDB();
    m_fixture.reset();
    UiServices::setPhotoLibrary(nullptr);
    m_backend->stop();
}

void tst_ScreenGallery::launch(Theme theme)
{
    Helper::setValue(false, PreferenceKeys::appTourCompleted);
    m_appDelegate = std::make_unique<AppDelegate>();
    QVERIFY(m_appDelegate->didFinishLaunchingWithOptions({}));
    // Every launch stores the dark theme; the light run chooses its theme after it, as the
    // settings switch does.
    Helper::setValue(int(theme), PreferenceKeys::selectedTheme);
    ViewController *first = RootScreenFactory::makeInitialScreen();
    QVERIFY(first);
    m_fixture->show(first, true);
    m_navigation = m_fixture->navigation();
    QVERIFY(QTest::qWaitForWindowActive(m_fixture->window()));
    settle();
}

void tst_ScreenGallery::settle()
{
    // Frosted views capture what is behind them on the next turn of the event loop.
    for (int turn = 0; turn < 3; ++turn) {
        m_fixture->queue().runDue();
        QCoreApplication::processEvents();
    }
}

void tst_ScreenGallery::shoot(const QString &name, QWidget *screen, bool read)
{
    settle();
    if (!screen)
        screen = top();
    QVERIFY2(screen, qPrintable(name));
    const QImage picture = m_fixture->window()->grab().toImage();
    QVERIFY(picture.save(m_pictures.filePath(name + QStringLiteral(".png"))));
    if (!read)
        return;
    for (QWidget *widget : TextContrast::textWidgets(screen)) {
        const TextContrast::Reading reading = TextContrast::read(m_fixture->window(), widget);
        if (reading.pixels > 0 && reading.ratio + 1e-9 < reading.needed) {
            m_unreadable.append(QStringLiteral("%1/%2: %3 reaches %4:1, needs %5:1")
                                    .arg(m_theme, name, reading.widget)
                                    .arg(reading.ratio, 0, 'f', 2)
                                    .arg(reading.needed));
        }
    }
}

void tst_ScreenGallery::dismissTop()
{
    // Closed the way a user closes it, so that what the screen below does on a close (a popover
    // lifts its spotlight) happens too.
    QPointer<ViewController> screen = top();
    QVERIFY(screen && screen->presentingViewController());
    const QString name = QString::fromLatin1(screen->metaObject()->className());
    QTest::keyClick(screen, Qt::Key_Escape);
    QTRY_VERIFY2((settle(), top() != screen && (!screen || !screen->isVisible())),
        qPrintable(name + QStringLiteral(" stays open")));
}

void tst_ScreenGallery::everyScreenIsReadable_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::newRow("dark") << Theme::dark;
    QTest::newRow("light") << Theme::light;
}

void tst_ScreenGallery::everyScreenIsReadable()
{
    QFETCH(Theme, theme);
    m_theme = QString::fromLatin1(QTest::currentDataTag());
    m_pictures = QDir(QCoreApplication::applicationDirPath());
    QVERIFY(m_pictures.mkpath(QStringLiteral("gallery/") + m_theme));
    QVERIFY(m_pictures.cd(QStringLiteral("gallery/") + m_theme));
    m_unreadable.clear();
    launch(theme);

    // The welcome tour covers the create screen on a first launch.
    shoot(QStringLiteral("01-welcome"));
    auto *continueButton = top()->findChild<QPushButton *>(QStringLiteral("continueBtn"));
    QVERIFY(continueButton);
    QTest::mouseClick(continueButton, Qt::LeftButton);
    settle();
    // Then the request to send notifications.
    QTRY_VERIFY((settle(), top() != m_navigation->topViewController()));
    shoot(QStringLiteral("02-notifications-alert"));
    dismissTop();

    auto *create = qobject_cast<CreateStyleViewController *>(m_navigation->topViewController());
    QVERIFY(create);
    QCOMPARE(top(), create);
    AIArtGeneratorViewModel *model = create->aiArtGeneratorVM;
    QTRY_VERIFY_WITH_TIMEOUT((settle(), model->styleDataModel().size() > 1), networkTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT((settle(), !model->promtIdeasData().isEmpty()), networkTimeoutMs);
    QTest::qWait(300);
    shoot(QStringLiteral("03-create-empty"));

    // A prompt with emoji and Chinese, and a style from the strip.
    auto *field = create->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    QVERIFY(field);
    field->setFocus(Qt::MouseFocusReason);
    // Typed keys carry Latin-1 only; the rest arrives as an input method would hand it over.
    QTest::keyClicks(field, QStringLiteral("a lighthouse in a storm,"));
    field->insertPlainText(QStringLiteral(" 灯台 🌊"));
    auto *strip = create->findChild<StyleStripView *>(QStringLiteral("mostPopularPromptCollectionView"));
    QVERIFY(strip);
    QTest::mouseClick(strip->cellForItem(1), Qt::LeftButton);
    shoot(QStringLiteral("04-create-prompt-and-style"), create);

    create->showStyleAction();
    shoot(QStringLiteral("05-style-list"));
    dismissTop();
    create->showEnhanceViewAction();
    shoot(QStringLiteral("06-modifiers"));
    dismissTop();
    create->promptHistoryAction();
    shoot(QStringLiteral("07-history-empty"));
    dismissTop();
    create->didSelectIdea(0);
    shoot(QStringLiteral("08-idea-sheet"));
    dismissTop();

    // Expert mode: the panel under the prompt, and its pop-ups.
    QTest::mouseClick(create->exportModeCustomSwitch, Qt::LeftButton);
    QTRY_VERIFY(
        (settle(), create->existingExpertModeView() && create->existingExpertModeView()->isVisible()));
    ExpertModeView *expert = create->existingExpertModeView();
    if (auto *scroll = create->findChild<QScrollArea *>(QStringLiteral("contentScrollView")))
        scroll->ensureWidgetVisible(expert->stepsButton, 0, 120);
    shoot(QStringLiteral("09-expert-panel"), create);
    expert->setpsButtonAction(expert->stepsButton);
    settle();
    QVERIFY(top() != create);
    shoot(QStringLiteral("10-steps-pop-up"));
    dismissTop();
    expert->stableEngineAction(expert->stableEngineButton);
    settle();
    QVERIFY(top() != create);
    shoot(QStringLiteral("11-engine-list"));
    dismissTop();
    QTest::mouseClick(create->exportModeCustomSwitch, Qt::LeftButton);
    settle();

    CreateWithImagesView *bar = create->createWithImagesView();
    QTest::mouseClick(bar->imagesButton, Qt::LeftButton);
    settle();
    QVERIFY(top() != create);
    shoot(QStringLiteral("12-number-of-images"));
    dismissTop();

    // A result: the loader, then the result screen with what it opens over itself.
    QTest::mouseClick(bar->createButton, Qt::LeftButton);
    m_fixture->queue().runDue();
    QVERIFY(CustomLoader::shared().isShowing());
    shoot(QStringLiteral("13-loader"), m_fixture->window(), false);
    const auto resultScreen = [create]() -> SaveShareMediaViewController * {
        auto *stack = qobject_cast<NavigationController *>(create->presentedViewController());
        return stack ? qobject_cast<SaveShareMediaViewController *>(stack->topViewController()) : nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(
        (settle(), resultScreen() && !CustomLoader::shared().isShowing()), networkTimeoutMs);
    SaveShareMediaViewController *result = resultScreen();
    for (int index = 0; index < result->resultImagesCollectionView->count(); ++index)
        QTRY_VERIFY_WITH_TIMEOUT(
            (settle(), !result->resultImagesCollectionView->tile(index)->isShowingPlaceholder()),
            networkTimeoutMs);
    // The saved hint, and on a first result the rating request; each closes in its own time.
    for (int round = 0; round < 4 && top() != result; ++round) {
        ViewController *over = top();
        shoot(QStringLiteral("14-over-result-%1-%2")
                  .arg(round)
                  .arg(QString::fromLatin1(over->metaObject()->className())));
        m_fixture->queue().advance(6.0);
        settle();
        if (top() == over)
            dismissTop();
    }
    QCOMPARE(top(), result);
    shoot(QStringLiteral("15-result"));

    result->fullViewAction();
    settle();
    QVERIFY(top() != result);
    shoot(QStringLiteral("16-full-view"));
    dismissTop();

    result->shareMediaAction();
    settle();
    QVERIFY(top() != result);
    shoot(QStringLiteral("17-share-sheet"));
    dismissTop();

    result->saveWithLogo();
    QTRY_VERIFY_WITH_TIMEOUT((settle(), top() != result), networkTimeoutMs);
    shoot(QStringLiteral("18-saved-alert"));
    dismissTop();

    result->editPromptAction();
    settle();
    QVERIFY(top() != result);
    shoot(QStringLiteral("19-edit-prompt"));
    dismissTop();

    result->dismissViewAction();
    QTRY_VERIFY((settle(), !create->presentedViewController()));
    // The result leaves with a fade of its dimming layer: the screen is read once it is gone.
    QTRY_VERIFY((settle(), visibleChildren<PresentationContainer>(m_fixture->window()) == 0));
    shoot(QStringLiteral("20-create-after-result"), create);

    create->promptHistoryAction();
    shoot(QStringLiteral("21-history"));
    dismissTop();

    create->settingButtonAction();
    QTRY_VERIFY((settle(), qobject_cast<MyProjectsViewController *>(m_navigation->topViewController())));
    auto *projects = qobject_cast<MyProjectsViewController *>(m_navigation->topViewController());
    projects->myProjectsCollectionView->layoutSubviewsNow();
    QTest::qWait(300);
    shoot(QStringLiteral("22-projects"), projects);
    auto *cell = projects->myProjectsCollectionView->cellForItem(IndexPath::forItem(0));
    QVERIFY(cell);
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    settle();
    QVERIFY(top() != projects);
    shoot(QStringLiteral("23-project"));
    dismissTop();

    projects->settingButtonAction();
    QTRY_VERIFY((settle(), qobject_cast<SettingViewController *>(m_navigation->topViewController())));
    auto *settings = qobject_cast<SettingViewController *>(m_navigation->topViewController());
    shoot(QStringLiteral("24-settings"), settings);
    settings->didSelectRowAt(settings->settingTableView, IndexPath::forRow(0, 2));
    settle();
    QVERIFY(top() != settings);
    shoot(QStringLiteral("25-document"));

    QVERIFY2(m_unreadable.isEmpty(), qPrintable(m_unreadable.join(QLatin1Char('\n'))));

    m_fixture->closeWindow();
    settle();
}

QTEST_MAIN(tst_ScreenGallery)
#include "tst_ScreenGallery.moc"
