#include "core/api/APIManager.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "FontManager.h"
#include "gallery/AccessibleTree.h"
#include "gallery/TextContrast.h"
#include "platform/DeploymentConfig.h"
#include "platform/ui/ButtonList.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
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
#include "screens/create/IdeasGridView.h"
#include "screens/create/NumberOfImagesPopUpViewController.h"
#include "screens/create/PopUpListViewController.h"
#include "screens/create/PromptTextView.h"
#include "screens/create/StyleStripView.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/MyProjectsViewController.h"
#include "screens/library/PromptStyleListViewController.h"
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

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <set>

namespace {

constexpr int networkTimeoutMs = 60000;

// Every view is looked at in these window sizes: a phone, a tablet standing up, a laptop and a
// desktop screen. The first is the one the pictures without a size in their name show.
const QList<QSize> windowSizes {{390, 844}, {800, 1000}, {1280, 800}, {1920, 1080}};

// Columns a grid has at each window width.
const QMap<int, int> ideasColumns {{390, 2}, {800, 3}, {1280, 3}, {1920, 5}};
const QMap<int, int> projectsColumns {{390, 2}, {800, 3}, {1280, 5}, {1920, 8}};
const QMap<int, int> styleListColumns {{390, 3}, {800, 3}, {1280, 5}, {1920, 7}};

// The part of a widget its scrolling ancestors let show, in window coordinates, and the part
// every ancestor lets show. They differ when something that does not scroll cuts the widget off.
struct Clipping
{
    QRect byScrolling;
    QRect byAll;
    const QWidget *scroller = nullptr; // the nearest scrolling ancestor
};

bool scrolls(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    return widget->inherits("ScrollView")
        || (parent && qobject_cast<const QAbstractScrollArea *>(parent)
            && static_cast<const QAbstractScrollArea *>(parent)->viewport() == widget);
}

Clipping clippingOf(const QWidget *widget, const QWidget *window)
{
    Clipping clipping;
    QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    clipping.byScrolling = rect;
    clipping.byAll = rect.intersected(window->rect());
    for (const QWidget *ancestor = widget->parentWidget(); ancestor && ancestor != window;
         ancestor = ancestor->parentWidget()) {
        const QRect area(ancestor->mapTo(window, QPoint(0, 0)), ancestor->size());
        clipping.byAll = clipping.byAll.intersected(area);
        if (scrolls(ancestor)) {
            clipping.byScrolling = clipping.byScrolling.intersected(area);
            if (!clipping.scroller)
                clipping.scroller = ancestor;
        }
    }
    return clipping;
}

bool isControl(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const CollectionViewCell *>(widget);
}

int distinctColumns(const QList<QWidget *> &cells)
{
    std::set<int> lefts;
    for (const QWidget *cell : cells) {
        if (cell->isVisible() && cell->width() > 0)
            lefts.insert(cell->x());
    }
    return int(lefts.size());
}

// How many items the model behind a collection holds, asked of the screen that shows it.
int modelCountOf(QWidget *collection)
{
    if (auto *view = qobject_cast<CollectionView *>(collection)) {
        CollectionViewDataSource *source = view->dataSource();
        int count = 0;
        for (int section = 0; source && section < source->numberOfSections(view); ++section)
            count += source->numberOfItemsInSection(view, section);
        return count;
    }
    if (auto *pager = qobject_cast<ImageStripView *>(collection))
        return pager->numberOfItems ? pager->numberOfItems() : 0;
    PopUpListViewController *picker = nullptr;
    for (QWidget *up = collection; up && !picker; up = up->parentWidget())
        picker = qobject_cast<PopUpListViewController *>(up);
    if (picker && qobject_cast<ButtonList *>(collection)) {
        const PopUpDataViewModel &model = picker->popUpDataVM;
        return int(model.popUpListType == PopUpListType::engine ? model.stabilityEngineList.size()
                                                                 : model.samplerEngineLists.size());
    }
    NumberOfImagesPopUpViewController *counts = nullptr;
    for (QWidget *up = collection; up && !counts; up = up->parentWidget())
        counts = qobject_cast<NumberOfImagesPopUpViewController *>(up);
    if (counts && collection == counts->numberOfImagesCollectionView)
        return int(counts->numberOfImages.size());
    CreateStyleViewController *create = nullptr;
    for (QWidget *up = collection; up && !create; up = up->parentWidget())
        create = qobject_cast<CreateStyleViewController *>(up);
    if (!create)
        return -1;
    AIArtGeneratorViewModel *model = create->aiArtGeneratorVM;
    if (qobject_cast<StyleStripView *>(collection))
        return int(model->styleDataModel().size());
    if (qobject_cast<IdeasGridView *>(collection))
        return model->createStyleType == CreateStyleType::new_ ? int(model->promtIdeasData().size()) : 0;
    return -1;
}

template<typename T> qsizetype visibleChildren(const QWidget *parent)
{
    const QList<T *> children = parent->findChildren<T *>();
    return std::count_if(children.begin(), children.end(), [](const T *child) { return child->isVisible(); });
}

} // namespace

// Every screen and pop-up of the application, in both themes, as a user reaches them: started
// the way the process starts, against the reference backend in this process. Each view is
// written as a picture into the build folder (gallery/<theme>/) for people to look at, and the
// text of every label and button on it must stand out from what is actually behind it. What a
// screen reader finds on it is walked too: every control named, every collection a list of all
// its model's items, each named.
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
    void readText(const QString &name, QWidget *screen);
    // Controls inside the window, none cut off by what does not scroll nor lying on another.
    void checkLayout(const QString &name, QWidget *screen);
    // The grids on the screen have the columns their table gives for the width.
    void checkGrids(const QString &name, QWidget *screen, int width);
    // No picture drawn above its own pixels unless zoomed.
    void checkPictures(const QString &name, QWidget *screen);
    // The accessible tree of the screen: names, items and counts.
    void checkAccessible(const QString &name, QWidget *screen);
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
    QStringList m_misplaced;
    QStringList m_inaccessible;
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
    const QPointer<QWidget> shown(screen);
    for (const QSize &size : windowSizes) {
        m_fixture->window()->resize(size);
        settle();
        QVERIFY2(shown, qPrintable(name + QStringLiteral(" closed on resizing")));
        const bool phone = size == windowSizes.constFirst();
        const QString sized = phone ? name : QStringLiteral("%1@%2x%3").arg(name).arg(size.width()).arg(size.height());
        const QImage picture = m_fixture->window()->grab().toImage();
        QVERIFY(picture.save(m_pictures.filePath(sized + QStringLiteral(".png"))));
        if (phone)
            checkAccessible(sized, read ? screen : m_fixture->window());
        if (!read)
            continue;
        readText(sized, screen);
        checkLayout(sized, screen);
        checkGrids(sized, screen, size.width());
        checkPictures(sized, screen);
    }
    m_fixture->window()->resize(windowSizes.constFirst());
    settle();
}

void tst_ScreenGallery::readText(const QString &name, QWidget *screen)
{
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

void tst_ScreenGallery::checkLayout(const QString &name, QWidget *screen)
{
    struct Placed
    {
        QWidget *widget;
        Clipping clipping;
    };
    QList<Placed> placed;
    for (QWidget *widget : screen->findChildren<QWidget *>()) {
        if (!isControl(widget) || !widget->isVisible() || widget->size().isEmpty())
            continue;
        const Clipping clipping = clippingOf(widget, m_fixture->window());
        // Scrolled out of sight, or half way: the user scrolls to it.
        if (clipping.byScrolling.isEmpty())
            continue;
        const QString label = QStringLiteral("%1/%2: %3 (%4)")
                                  .arg(m_theme, name, widget->objectName(),
                                      QString::fromLatin1(widget->metaObject()->className()));
        if (clipping.byAll != clipping.byScrolling)
            m_misplaced.append(label + QStringLiteral(" is cut off"));
        placed.append({widget, clipping});
    }
    for (qsizetype i = 0; i < placed.size(); ++i) {
        for (qsizetype j = i + 1; j < placed.size(); ++j) {
            const Placed &a = placed.at(i);
            const Placed &b = placed.at(j);
            // A bar that floats over scrolled content lies on it by design; within one laid-out
            // area, controls must not meet.
            if (a.clipping.scroller != b.clipping.scroller || a.widget->isAncestorOf(b.widget)
                || b.widget->isAncestorOf(a.widget))
                continue;
            const QRect both = a.clipping.byAll.intersected(b.clipping.byAll);
            if (both.width() > 2 && both.height() > 2)
                m_misplaced.append(QStringLiteral("%1/%2: %3 lies on %4")
                                       .arg(m_theme, name, a.widget->objectName(), b.widget->objectName()));
        }
    }
}

void tst_ScreenGallery::checkGrids(const QString &name, QWidget *screen, int width)
{
    const auto compare = [&](const QString &grid, int columns, const QMap<int, int> &table) {
        if (table.value(width) != columns)
            m_misplaced.append(QStringLiteral("%1/%2: %3 has %4 columns, expected %5")
                                   .arg(m_theme, name, grid)
                                   .arg(columns)
                                   .arg(table.value(width)));
    };
    for (IdeasGridView *ideas : screen->findChildren<IdeasGridView *>()) {
        if (ideas->isVisible() && ideas->numberOfItems() > 0)
            compare(QStringLiteral("the ideas grid"), ideas->columnCount(), ideasColumns);
    }
    if (auto *projects = qobject_cast<MyProjectsViewController *>(screen)) {
        CollectionView *grid = projects->myProjectsCollectionView;
        compare(QStringLiteral("the projects grid"),
            projects->columnCountForSection(grid, projects->layout, 0).value_or(0), projectsColumns);
    }
    if (auto *styles = qobject_cast<PromptStyleListViewController *>(screen)) {
        QList<QWidget *> cells;
        for (CollectionViewCell *cell : styles->promptStyleCollectionView->findChildren<CollectionViewCell *>())
            cells.append(cell);
        compare(QStringLiteral("the style list"), distinctColumns(cells), styleListColumns);
    }
}

void tst_ScreenGallery::checkPictures(const QString &name, QWidget *screen)
{
    const auto check = [&](const QWidget *view, const QRectF &drawn, const QImage &image) {
        if (image.isNull() || drawn.isEmpty())
            return;
        const double scale = drawn.width() / (image.width() / view->devicePixelRatioF());
        if (scale > 1.01)
            m_misplaced.append(QStringLiteral("%1/%2: %3 shows its picture at %4x")
                                   .arg(m_theme, name, view->objectName())
                                   .arg(scale, 0, 'f', 2));
    };
    for (ResultImageTile *tile : screen->findChildren<ResultImageTile *>()) {
        if (tile->isVisible() && !tile->isShowingPlaceholder() && qFuzzyCompare(tile->zoom(), 1.0))
            check(tile, tile->pictureRect(), tile->image());
    }
    for (ImageView *view : screen->findChildren<ImageView *>()) {
        if (view->isVisible() && !view->image().isNull())
            check(view, view->drawnImageRect(), view->image());
    }
}

void tst_ScreenGallery::checkAccessible(const QString &name, QWidget *screen)
{
    const AccessibleTree::Walk walk = AccessibleTree::walk(screen, modelCountOf);
    qInfo("accessible %s/%s: %d interactive, %d without a name, %d items (%d named)", qPrintable(m_theme),
        qPrintable(name), walk.interactive, walk.unnamed, walk.items, walk.namedItems);
    for (const QString &problem : walk.problems)
        m_inaccessible.append(QStringLiteral("%1/%2: %3").arg(m_theme, name, problem));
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
    m_misplaced.clear();
    m_inaccessible.clear();
    launch(theme);

    // The welcome tour covers the create screen on a first launch.
    shoot(QStringLiteral("01-welcome"));
    auto *continueButton = top()->findChild<QPushButton *>(QStringLiteral("continueBtn"));
    QVERIFY(continueButton);
    QTest::mouseClick(continueButton, Qt::LeftButton);
    settle();
    // A desktop asks no permission to send notifications: the create screen follows at once.
    QTRY_VERIFY((settle(), top() == m_navigation->topViewController()));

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
    QVERIFY2(m_misplaced.isEmpty(), qPrintable(m_misplaced.join(QLatin1Char('\n'))));
    QVERIFY2(m_inaccessible.isEmpty(), qPrintable(m_inaccessible.join(QLatin1Char('\n'))));

    m_fixture->closeWindow();
    settle();
}

QTEST_MAIN(tst_ScreenGallery)
#include "tst_ScreenGallery.moc"
