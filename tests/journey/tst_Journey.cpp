#include "core/api/APIManager.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "platform/DeploymentConfig.h"
#include "platform/MainQueue.h"
#include "platform/ManualMainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/PreferencesStore.h"
#include "platform/ReviewRequester.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/FakePhotoLibrary.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RecordingSharePresenter.h"
#include "platform/ui/ScriptedAlertPresenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/create/CreateStyleViewController.h"
#include "screens/create/CreateWithImagesView.h"
#include "screens/create/IdeasGridView.h"
#include "screens/create/ImageNumberColleactionCell.h"
#include "screens/create/NumberOfImagesPopUpViewController.h"
#include "screens/create/PromptTextView.h"
#include "screens/create/StyleStripView.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/MyProjectsViewController.h"
#include "screens/library/PromptHistoryTableCell.h"
#include "screens/library/PromptHistoryViewController.h"
#include "screens/library/ResultImageTile.h"
#include "screens/library/SavedPreviewViewController.h"
#include "screens/library/SaveShareMediaViewController.h"
#include "screens/library/TailTruncatedLabel.h"
#include "screens/library/TryTheseIdeasViewController.h"
#include "screens/library/WelcomeScreenVC.h"
#include "server/BackendServer.h"
#include "shell/app/AppDelegate.h"
#include "shell/app/RootScreenFactory.h"
#include "shell/widgets/AIStyleCollectionCell.h"
#include "shell/widgets/CustomLoader.h"
#include "shell/widgets/CustomPageControl.h"
#include "shell/widgets/NamedImage.h"
#include "shell/widgets/SuggestedStyleCollectionCell.h"
#include "shell/widgets/TileImageView.h"
#include "store/DBManager.h"
#include "store/Helper.h"
#include "store/LocalDataManager.h"
#include "store/ObjectStore.h"
#include "store/PreferenceKeys.h"
#include "support/FixedReachability.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

constexpr int generationTimeoutMs = 60000;

class CountingReviewRequester : public ReviewRequester
{
public:
    void requestReview() override { ++requests; }
    int requests = 0;
};

QStringList urlsOf(const SaveShareMediaViewController *screen)
{
    QStringList urls;
    const auto &result = screen->saveShareMediaVM.stabilityResponseModel;
    if (result && result->images) {
        for (const StabilityImages &image : *result->images)
            urls.append(image.url.value_or(QString()));
    }
    return urls;
}

} // namespace

// The application as a user meets it: started the way the process starts it, against the
// reference backend running in this process on a loopback port, with a fresh data folder; only
// the photo library, the share sheet, alerts and the rating request are test doubles.
class tst_Journey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void firstResultFromPromptToStoredProject();

private:
    void launch();
    void runMainQueue() { m_fixture->runMainQueue(); }
    CreateStyleViewController *root() const;
    SaveShareMediaViewController *resultScreen() const;
    void waitForPictures(SaveShareMediaViewController *screen);
    int storedProjects() const;

    QTemporaryDir m_backendDir;
    std::unique_ptr<BackendServer> m_backend;
    std::unique_ptr<ScreenFixture> m_fixture;
    std::shared_ptr<RecordingSharePresenter> m_shares;
    std::shared_ptr<CountingReviewRequester> m_reviews;
    std::shared_ptr<FakePhotoLibrary> m_photos;
    std::unique_ptr<AppDelegate> m_appDelegate;
    QPointer<NavigationController> m_navigation;
};

void tst_Journey::initTestCase()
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
    m_shares = std::make_shared<RecordingSharePresenter>();
    PlatformServices::setShareSheet(m_shares);
    m_reviews = std::make_shared<CountingReviewRequester>();
    PlatformServices::setReviewRequester(m_reviews);
    m_photos = std::make_shared<FakePhotoLibrary>();
    m_photos->setAuthorizationStatus(PhotoAuthorizationStatus::Authorized);
    UiServices::setPhotoLibrary(m_photos);
}

void tst_Journey::cleanupTestCase()
{
    m_fixture.reset();
    DBManager::shared().closeLocalDB();
    PlatformServices::setShareSheet(nullptr);
    PlatformServices::setReviewRequester(nullptr);
    UiServices::setPhotoLibrary(nullptr);
    m_backend->stop();
}

// What the process does at start: the application delegate's start-up, then the first screen
// of the main storyboard at the root of a navigation stack with its bar hidden.
void tst_Journey::launch()
{
    m_appDelegate = std::make_unique<AppDelegate>();
    QVERIFY(m_appDelegate->didFinishLaunchingWithOptions({}));
    ViewController *first = RootScreenFactory::makeInitialScreen();
    QVERIFY(first);
    m_fixture->show(first, true);
    m_navigation = m_fixture->navigation();
    QVERIFY(QTest::qWaitForWindowActive(m_fixture->window()));
    runMainQueue();
}

CreateStyleViewController *tst_Journey::root() const
{
    return m_navigation ? qobject_cast<CreateStyleViewController *>(m_navigation->topViewController())
                        : nullptr;
}

SaveShareMediaViewController *tst_Journey::resultScreen() const
{
    auto *presented
        = root() ? qobject_cast<NavigationController *>(root()->presentedViewController()) : nullptr;
    return presented ? qobject_cast<SaveShareMediaViewController *>(presented->topViewController()) : nullptr;
}

void tst_Journey::waitForPictures(SaveShareMediaViewController *screen)
{
    ImageStripView *pager = screen->resultImagesCollectionView;
    for (int index = 0; index < pager->count(); ++index)
        QTRY_VERIFY_WITH_TIMEOUT(!pager->tile(index)->isShowingPlaceholder(), generationTimeoutMs);
}

int tst_Journey::storedProjects() const
{
    ObjectStore *store = DBManager::shared().localDB();
    return store ? int(store->allPromptStabilityData().size()) : -1;
}

void tst_Journey::firstResultFromPromptToStoredProject()
{
    launch();
    CreateStyleViewController *create = root();
    QVERIFY2(create, "the create screen is the root of the navigation stack");
    QCOMPARE(create->aiArtGeneratorVM->createStyleType, CreateStyleType::new_);
    QCOMPARE(storedProjects(), 0);

    // First launch: the welcome tour covers the create screen until its button is pressed.
    QVERIFY(!Helper::boolForKey(PreferenceKeys::appTourCompleted));
    QPointer<WelcomeScreenVC> tour = qobject_cast<WelcomeScreenVC *>(create->presentedViewController());
    QVERIFY2(tour, "the welcome tour is up on first launch");
    QCOMPARE(tour->modalPresentationStyle(), ViewController::ModalPresentationStyle::FullScreen);
    auto *continueButton = tour->findChild<QPushButton *>(QStringLiteral("continueBtn"));
    QVERIFY(continueButton);
    QTest::mouseClick(continueButton, Qt::LeftButton);
    QTRY_VERIFY((runMainQueue(), !create->presentedViewController()));
    QVERIFY(Helper::boolForKey(PreferenceKeys::appTourCompleted));
    // A desktop needs no permission to show notifications: finishing the tour asks nothing.
    runMainQueue();
    QCOMPARE(m_fixture->alerts().presented().size(), 0);

    // The catalogues arrive from the backend.
    AIArtGeneratorViewModel *model = create->aiArtGeneratorVM;
    QTRY_VERIFY_WITH_TIMEOUT((runMainQueue(), model->styleDataModel().size() > 1), generationTimeoutMs);
    auto *strip = create->findChild<StyleStripView *>(QStringLiteral("mostPopularPromptCollectionView"));
    QTRY_COMPARE(strip->numberOfItems(), int(model->styleDataModel().size()));
    // Their pictures arrive through the web-image loader in place of the placeholder.
    const QImage placeholder = NamedImage::named(QStringLiteral("imgPlaceholder"));
    const auto showsPicture = [&placeholder](const TileImageView *view) {
        return view->hasImage() && view->image() != placeholder;
    };
    QTRY_VERIFY_WITH_TIMEOUT(
        (runMainQueue(), showsPicture(strip->cellForItem(1)->styleImageView)), generationTimeoutMs);
    auto *ideas = create->findChild<IdeasGridView *>(QStringLiteral("preDefinedIdeasCollectionView"));
    QTRY_VERIFY_WITH_TIMEOUT(
        (runMainQueue(), ideas->cellForItem(0) && showsPicture(ideas->cellForItem(0)->bgImageView)),
        generationTimeoutMs);

    // A prompt typed into the field; the return key closes the keyboard.
    auto *field = create->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, QStringLiteral("a lighthouse in a storm"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(model->promtText, QStringLiteral("a lighthouse in a storm"));
    QVERIFY(create->isBottomBarShown());

    // A style from the strip.
    QTest::mouseClick(strip->cellForItem(1), Qt::LeftButton);
    const StyleDataModel style = model->styleDataModel().at(1);
    QCOMPARE(model->currentAIStyle->name, style.name);

    // Four images from the bar's picker.
    CreateWithImagesView *bar = create->createWithImagesView();
    QTest::mouseClick(bar->imagesButton, Qt::LeftButton);
    runMainQueue();
    NumberOfImagesPopUpViewController *picker = create->numberOfImagesPopUpVC();
    QCOMPARE(picker->presentingViewController(), create);
    QTest::mouseClick(picker->cells().at(2), Qt::LeftButton);
    QTest::mouseClick(picker->closeButton, Qt::LeftButton);
    runMainQueue();
    QCOMPARE(bar->imagesButton->text(), QStringLiteral("4 images"));
    QVERIFY(!create->presentedViewController());

    // Create: the loader covers the screen until the result screen opens with four pages.
    QTest::mouseClick(bar->createButton, Qt::LeftButton);
    runMainQueue();
    QVERIFY(CustomLoader::shared().isShowing());
    QTRY_VERIFY_WITH_TIMEOUT((runMainQueue(), resultScreen() != nullptr), generationTimeoutMs);
    QVERIFY(!CustomLoader::shared().isShowing());
    QPointer<SaveShareMediaViewController> result = resultScreen();
    QCOMPARE(result->resultImagesCollectionView->count(), 4);
    QCOMPARE(result->resultImagesPageControl->numberOfPages(), 4);
    QCOMPARE(result->promptTextLabel->text(), QStringLiteral("a lighthouse in a storm"));
    QCOMPARE(result->saveShareMediaVM.currentAIStyle->name, style.name);
    const QStringList firstUrls = urlsOf(result);
    QCOMPARE(firstUrls.size(), 4);

    // Stored as a project, and the saved hint shows this once, closing itself after 5 s.
    runMainQueue();
    QTRY_COMPARE(storedProjects(), 1);
    QTRY_VERIFY(
        (runMainQueue(), qobject_cast<SavedPreviewViewController *>(result->presentedViewController())));
    m_fixture->queue().advance(5.0);
    QTRY_VERIFY((runMainQueue(), !result->presentedViewController()));
    // The first result of the run asks for a rating 2 s after the hint has gone, never under it.
    QCOMPARE(m_reviews->requests, 0);
    m_fixture->queue().advance(2.0);
    QCOMPARE(m_reviews->requests, 1);

    // Save the page on show to the photo library, then share it.
    waitForPictures(result);
    QTest::mouseClick(result->saveWithLogoTitleBtn, Qt::LeftButton);
    QTRY_COMPARE((runMainQueue(), m_fixture->alerts().presented().size()), 1);
    QCOMPARE(m_fixture->alerts().lastPresented().title, QStringLiteral("Save"));
    QCOMPARE(m_fixture->alerts().lastPresented().message, m_photos->savedMessage());
    QCOMPARE(m_photos->savedImages().size(), 1);
    QVERIFY(!m_photos->savedImages().first().isNull());
    QTest::mouseClick(result->shareTitleBtn, Qt::LeftButton);
    runMainQueue();
    QCOMPARE(m_shares->requests().size(), 1);
    QVERIFY(m_shares->lastRequest().image.has_value());

    // Create again: new pictures with the same settings, stored as a second project, no hint.
    QTest::mouseClick(result->reCreateTitleBtn, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        (runMainQueue(), !urlsOf(result).isEmpty() && urlsOf(result) != firstUrls), generationTimeoutMs);
    QCOMPARE(result->resultImagesCollectionView->count(), 4);
    QTRY_COMPARE((runMainQueue(), storedProjects()), 2);
    runMainQueue();
    QVERIFY(!result->presentedViewController());
    const QStringList secondUrls = urlsOf(result);

    // Edit the prompt: a second create screen, in edit mode, holds the prompt and the count.
    QTest::mouseClick(result->editPromptContainerView, Qt::LeftButton);
    runMainQueue();
    QPointer<CreateStyleViewController> editor
        = qobject_cast<CreateStyleViewController *>(result->presentedViewController());
    QVERIFY(editor);
    QCOMPARE(editor->aiArtGeneratorVM->createStyleType, CreateStyleType::edit);
    auto *editField = editor->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    QCOMPARE(editField->promptText(), QStringLiteral("a lighthouse in a storm"));
    QCOMPARE(editor->createWithImagesView()->imagesButton->text(), QStringLiteral("4 images"));
    editField->setFocus(Qt::MouseFocusReason);
    editField->moveCursor(QTextCursor::End);
    QTest::keyClicks(editField, QStringLiteral(" at dawn"));
    QCOMPARE(editor->createWithImagesView()->createButton->text(), QStringLiteral("Recreate"));
    QTest::mouseClick(editor->createWithImagesView()->createButton, Qt::LeftButton);

    // The edit screen closes itself and the result screen shows the new pictures and prompt,
    // kept as a project of their own.
    QTRY_VERIFY_WITH_TIMEOUT((runMainQueue(), !result->presentedViewController()), generationTimeoutMs);
    QCOMPARE(result->promptTextLabel->text(), QStringLiteral("a lighthouse in a storm at dawn"));
    QVERIFY(urlsOf(result) != secondUrls);
    QCOMPARE(result->resultImagesCollectionView->count(), 4);
    runMainQueue();
    QCOMPARE(storedProjects(), 3);
    const QStringList editedUrls = urlsOf(result);

    // Close: back on the create screen, which points at the stored project with its toast.
    QTest::mouseClick(result->backButton, Qt::LeftButton);
    QTRY_VERIFY((runMainQueue(), !create->presentedViewController()));
    const auto toasts = [create] {
        int count = 0;
        for (QLabel *label : create->findChildren<QLabel *>(QStringLiteral("toast")))
            count += label->text() == QStringLiteral(" Your art is here ");
        return count;
    };
    QCOMPARE(toasts(), 1);
    QVERIFY(!create->artSavedPopup);

    QCOMPARE(Helper::shared().imageCreationCountPerAppSession, 2);

    // The projects grid shows the three stored projects (the edited result is one), in the order
    // they were stored.
    QTest::mouseClick(create->findChild<QPushButton *>(QStringLiteral("settingButton")), Qt::LeftButton);
    runMainQueue();
    auto *projects = qobject_cast<MyProjectsViewController *>(m_navigation->topViewController());
    QVERIFY(projects);
    projects->myProjectsCollectionView->layoutSubviewsNow();
    QCOMPARE(projects->myProjectsCollectionView->numberOfItemsInSection(0), 3);
    const QList<PromptStabilityData> shown = projects->myProjectVM().promptStabilityData;
    QCOMPARE(shown.at(0).resultImages.first().url, std::optional<QString>(firstUrls.first()));
    QCOMPARE(shown.at(1).resultImages.size(), 4);
    QCOMPARE(shown.at(1).resultImages.first().url, std::optional<QString>(secondUrls.first()));
    QCOMPARE(shown.at(2).resultImages.first().url, std::optional<QString>(editedUrls.first()));

    // Opening the second: deleting one picture leaves three; deleting the rest removes it.
    const auto openTile = [projects](int item) {
        auto *cell = projects->myProjectsCollectionView->cellForItem(IndexPath::forItem(item));
        if (cell)
            QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        return QPointer<TryTheseIdeasViewController>(
            qobject_cast<TryTheseIdeasViewController *>(projects->presentedViewController()));
    };
    QPointer<TryTheseIdeasViewController> detail = openTile(1);
    QVERIFY(detail);
    QTest::mouseClick(detail->deleteImageButton, Qt::LeftButton);
    QCOMPARE(detail->promptStabilityData->resultImages.size(), 3);
    for (int left = 3; left > 0 && detail; --left)
        QTest::mouseClick(detail->deleteImageButton, Qt::LeftButton);
    QTRY_VERIFY((runMainQueue(), !detail));
    QCOMPARE(storedProjects(), 2);
    projects->myProjectsCollectionView->layoutSubviewsNow();
    QCOMPARE(projects->myProjectsCollectionView->numberOfItemsInSection(0), 2);
    QCOMPARE(projects->myProjectVM().promptStabilityData.first().resultImages.first().url,
        std::optional<QString>(firstUrls.first()));

    // Back on the create screen, the history sheet lists the two prompts created from, the newest
    // first, and clearing it empties it for good.
    QTest::mouseClick(projects->crossButton, Qt::LeftButton);
    QTRY_VERIFY((runMainQueue(), m_navigation->topViewController() == create));
    QTest::mouseClick(
        create->findChild<QPushButton *>(QStringLiteral("promptHistoryButton")), Qt::LeftButton);
    runMainQueue();
    auto *history = qobject_cast<PromptHistoryViewController *>(create->presentedViewController());
    QVERIFY(history);
    QStringList prompts;
    TableView *table = history->promptListTableView;
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
        auto *cell = qobject_cast<PromptHistoryTableCell *>(table->cellForRow(IndexPath::forRow(row)));
        prompts.append(cell ? cell->prompt() : QString());
    }
    QCOMPARE(prompts,
        (QStringList {
            QStringLiteral("a lighthouse in a storm at dawn"), QStringLiteral("a lighthouse in a storm")}));
    // Clearing asks once.
    m_fixture->alerts().answerNextWith(QStringLiteral("Clear"));
    QTest::mouseClick(history->clearAllButton, Qt::LeftButton);
    runMainQueue();
    QCOMPARE(table->numberOfRowsInSection(0), 0);
    QVERIFY(history->emptyStateLabel());
    const auto stored = LocalDataManager::shared().getPromptHistory();
    QVERIFY(!stored || stored->isEmpty());
}

QTEST_MAIN(tst_Journey)
#include "tst_Journey.moc"
