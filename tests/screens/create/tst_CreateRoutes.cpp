/*
 * Drives the create screen through real button clicks and direct action calls, then inspects the
 * screen that comes up: its class, its modal style, its delegate and the data it was given. Work
 * passes through two channels, Qt's event loop for server replies and a main queue that the tests
 * run by hand, so a check that follows an action needs runMainQueue() first or polls with it.
 * Fixture and scripted server come from CreateScreenTest and are set up and torn down around every
 * test function and data row. A picker has to be closed before the next one is opened on the same
 * create screen.
 */
#include "platform/ui/NavigationController.h"
#include "screens/create/CreateScreenTest.h"
#include "screens/create/CreateStyleView.h"
#include "screens/create/CreateWithImagesView.h"
#include "screens/create/PromptTextView.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/ModifiersListViewController.h"
#include "screens/library/PromptHistoryViewController.h"
#include "screens/library/PromptStyleListViewController.h"
#include "screens/library/SaveShareMediaViewController.h"
#include "screens/library/WelcomeScreenVC.h"
#include "store/LocalDataManager.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

// The screens the create screen opens, each as its button says, and the choices they hand back.
class tst_CreateRoutes : public QObject, private CreateScreenTest
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void libraryScreensOpenAsTheirButtonsSay_data();
    void libraryScreensOpenAsTheirButtonsSay();
    void pickersHandTheirChoiceBack();
    void welcomeTourShowsUntilCompleted_data();
    void welcomeTourShowsUntilCompleted();
    void createInNewModeOpensTheResultScreen();
};

void tst_CreateRoutes::libraryScreensOpenAsTheirButtonsSay_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("screen");
    // The modal style as an int, with -1 for a screen that is pushed onto the navigation stack and
    // so has no modal style to compare.
    QTest::addColumn<int>("style");
    using Style = ViewController::ModalPresentationStyle;
    QTest::newRow("history: over the create screen")
        << "promptHistoryButton"
        << "PromptHistoryViewController" << int(Style::OverCurrentContext);
    // This row differs from the history row in its presenter: the navigation controller presents
    // the list, which is why the test looks there before it looks at the create screen.
    QTest::newRow("modifiers: over the create screen, by the navigation stack")
        << "enhanceButton"
        << "ModifiersListViewController" << int(Style::OverCurrentContext);
    QTest::newRow("styles: full screen") << "styleButton"
                                         << "PromptStyleListViewController" << int(Style::FullScreen);
    QTest::newRow("projects: pushed") << "settingButton"
                                      << "MyProjectsViewController" << -1;
}

// One body serves all rows: it clicks the named button, finds the opened screen by the way it was
// opened, and compares class name and style. The qobject_casts after that give null for other
// classes, so the extra checks run just for the row they fit.
void tst_CreateRoutes::libraryScreensOpenAsTheirButtonsSay()
{
    QFETCH(QString, button);
    QFETCH(QString, screen);
    QFETCH(int, style);
    CreateStyleViewController *create = showRootScreen();
    // The style list is loaded asynchronously. Without this wait the styles row could open its
    // picker before the three styles it counts are there.
    QTRY_COMPARE(create->aiArtGeneratorVM->styleDataModel().size(), 3);
    runMainQueue();
    create->applyPromptText(QStringLiteral("a harbour at night"));

    QTest::mouseClick(create->findChild<QPushButton *>(button), Qt::LeftButton);
    runMainQueue();

    NavigationController *navigation = create->navigationController();
    // A pushed screen is the top of the stack. A presented one may hang on the navigation
    // controller or on the create screen, so both are asked, in that order.
    ViewController *opened = style < 0
        ? navigation->topViewController()
        : (navigation->presentedViewController() ? navigation->presentedViewController()
                                                 : create->presentedViewController());
    QVERIFY(opened);
    QCOMPARE(QString::fromLatin1(opened->metaObject()->className()), screen);
    if (style >= 0)
        QCOMPARE(int(opened->modalPresentationStyle()), style);
    if (auto *history = qobject_cast<PromptHistoryViewController *>(opened))
        QCOMPARE(history->delegate.get(), static_cast<PromptHistoryDelegate *>(create));
    if (auto *modifiers = qobject_cast<ModifiersListViewController *>(opened)) {
        QCOMPARE(modifiers->delegate.get(), static_cast<ModifierListDelegate *>(create));
        // The whole prompt arrives as one entry, not split into words.
        QCOMPARE(modifiers->modifiersArray, QStringList {QStringLiteral("a harbour at night")});
    }
    if (auto *styles = qobject_cast<PromptStyleListViewController *>(opened)) {
        QCOMPARE(styles->delegate.get(), static_cast<ModifierListDelegate *>(create));
        QCOMPARE(styles->aiStyleArr.size(), 3);
        QCOMPARE(styles->currentAIStyle->name, QStringLiteral("None"));
    }
}

// Runs the three pickers one after the other on one create screen. Each part waits until its
// picker is gone, since the next part reads presentedViewController() again and would otherwise
// find the old one.
void tst_CreateRoutes::pickersHandTheirChoiceBack()
{
    CreateStyleViewController *create = showRootScreen();
    QTRY_COMPARE(create->aiArtGeneratorVM->styleDataModel().size(), 3);
    runMainQueue();
    create->applyPromptText(QStringLiteral("a harbour at night"));

    // The style list: the choice confirmed becomes the create screen's style.
    create->showStyleAction();
    runMainQueue();
    auto *styles = qobject_cast<PromptStyleListViewController *>(create->presentedViewController());
    QVERIFY(styles);
    // Sets the choice as a tap on a row would leave it, then confirms. Index 2 is the last of the
    // three styles, Anime, so the result differs from the initial None.
    styles->currentAIStyle = styles->aiStyleArr.at(2);
    styles->selectPromptAction();
    // The comma expression runs the main queue on every poll and then tests the condition; without
    // that, queued dismissal work would stay where it is while QTRY waits.
    QTRY_VERIFY((runMainQueue(), !create->presentedViewController()));
    QCOMPARE(create->aiArtGeneratorVM->currentAIStyle->name, QStringLiteral("Anime"));
    QVERIFY(create->contentView()->isStyleButtonHighlighted());

    // The modifiers list: applied, its preview becomes the prompt.
    create->showEnhanceViewAction();
    runMainQueue();
    NavigationController *navigation = create->navigationController();
    // This list is presented by the navigation controller, unlike the style list above and the
    // history sheet below.
    auto *modifiers = qobject_cast<ModifiersListViewController *>(navigation->presentedViewController());
    QVERIFY(modifiers);
    QCOMPARE(modifiers->previewText(), QStringLiteral("a harbour at night"));
    modifiers->modifiersArray.append(QStringLiteral("golden hour"));
    // The preview is set by hand to the text expected as the new prompt; the check below compares
    // the prompt with this text.
    modifiers->promptTextView->setPlainText(QStringLiteral("a harbour at night, golden hour"));
    modifiers->applyModifiersAction();
    QTRY_VERIFY((runMainQueue(), !navigation->presentedViewController()));
    QCOMPARE(create->aiArtGeneratorVM->promtText, QStringLiteral("a harbour at night, golden hour"));

    // The history sheet: a tapped prompt fills the field.
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("a quiet forest"));
    // The prompt was stored before the sheet opens, so that the sheet has a first row to tap.
    QTest::mouseClick(
        create->findChild<QPushButton *>(QStringLiteral("promptHistoryButton")), Qt::LeftButton);
    runMainQueue();
    auto *history = qobject_cast<PromptHistoryViewController *>(create->presentedViewController());
    QVERIFY(history);
    history->didSelectRowAt(history->promptListTableView, IndexPath(0, 0));
    // Each poll also moves the manual clock on by a second, so timed steps of the closing come due
    // without real waiting.
    QTRY_VERIFY((runMainQueue(), m_fixture->queue().advance(1.0), !create->presentedViewController()));
    QCOMPARE(create->findChild<PromptTextView *>(QStringLiteral("prompTextView"))->promptText(),
        QStringLiteral("a quiet forest"));
}

void tst_CreateRoutes::welcomeTourShowsUntilCompleted_data()
{
    QTest::addColumn<bool>("completed");
    QTest::newRow("first launch: the tour") << false;
    QTest::newRow("tour completed: the create screen alone") << true;
}

void tst_CreateRoutes::welcomeTourShowsUntilCompleted()
{
    QFETCH(bool, completed);
    // The preference has to be written before the screen is shown, because the tour is looked for
    // as soon as the main queue has run once.
    Helper::setValue(completed, PreferenceKeys::appTourCompleted);
    CreateStyleViewController *create = showRootScreen();
    runMainQueue();
    auto *tour = qobject_cast<WelcomeScreenVC *>(create->presentedViewController());
    // One comparison covers both rows: a tour must be there when completed is false and must be
    // missing when it is true.
    QCOMPARE(tour != nullptr, !completed);
    if (tour)
        QCOMPARE(tour->modalPresentationStyle(), ViewController::ModalPresentationStyle::FullScreen);
}

// Follows one generation from the click on Create to the closed result screen, checking on the way
// what the result screen was handed.
void tst_CreateRoutes::createInNewModeOpensTheResultScreen()
{
    CreateStyleViewController *screen = showRootScreen();
    screen->applyPromptText(QStringLiteral("a paper lantern"));
    // The reply is queued before the click, so it is ready when the request arrives.
    m_server->enqueue(QStringLiteral("/generate/v2/prompt"), ScriptedReply::json(CreateScreenReplies::generation));

    QTest::mouseClick(screen->createWithImagesView()->createButton, Qt::LeftButton);
    QTRY_VERIFY((runMainQueue(), screen->presentedViewController() != nullptr));

    // The result screen comes inside a navigation controller of its own, so the presented object
    // is that controller and the result is its top screen.
    auto *navigation = qobject_cast<NavigationController *>(screen->presentedViewController());
    QVERIFY(navigation);
    QVERIFY(navigation->isNavigationBarHidden());
    QCOMPARE(navigation->modalPresentationStyle(), ViewController::ModalPresentationStyle::FullScreen);
    auto *result = qobject_cast<SaveShareMediaViewController *>(navigation->topViewController());
    QVERIFY(result);
    // Checked first because the next line dereferences the optional.
    QVERIFY(result->saveShareMediaVM.stabilityResponseModel.has_value());
    QCOMPARE(result->saveShareMediaVM.stabilityResponseModel->images->size(), 2);
    QCOMPARE(result->saveShareMediaVM.stabilityAIData.prompt,
        std::optional<QString>(QStringLiteral("a paper lantern")));
    QCOMPARE(result->saveShareMediaVM.currentAIStyle->name, QStringLiteral("None"));
    QCOMPARE(result->resultImagesCollectionView->numberOfItems(), 2);
    // An exact 1 also requires that the session counter stood at 0 when this test began.
    QCOMPARE(Helper::shared().imageCreationCountPerAppSession, 1);

    // Closing the result screen tells the create screen that the result was stored.
    QTest::mouseClick(result->backButton, Qt::LeftButton);
    // Two separate waits: first the result screen has to go, then the toast label has to appear on
    // the create screen beneath.
    QTRY_VERIFY((runMainQueue(), !screen->presentedViewController()));
    QTRY_VERIFY((runMainQueue(), !screen->findChildren<QLabel *>(QStringLiteral("toast")).isEmpty()));
}

QTEST_MAIN(tst_CreateRoutes)
#include "tst_CreateRoutes.moc"
