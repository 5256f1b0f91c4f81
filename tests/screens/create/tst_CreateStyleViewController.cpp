#include "core/api/APIManager.h"
#include "core/model/RandomPromptList.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "platform/DeploymentConfig.h"
#include "platform/MainQueue.h"
#include "platform/ManualMainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/PreferencesStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/PresentationContainer.h"
#include "platform/ui/ScriptedAlertPresenter.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/create/CreateStyleView.h"
#include "screens/create/CreateStyleViewController.h"
#include "screens/create/CreateWithImagesView.h"
#include "screens/create/CustomAspectRatioView.h"
#include "screens/create/ExpertModeView.h"
#include "screens/create/IdeasGridView.h"
#include "screens/create/ImageNumberColleactionCell.h"
#include "screens/create/NumberOfImagesPopUpViewController.h"
#include "screens/create/PopUpListRow.h"
#include "screens/create/PopUpListViewController.h"
#include "screens/create/PromptFieldRules.h"
#include "screens/create/PromptTextView.h"
#include "screens/create/SliderDriver.h"
#include "screens/create/StyleStripView.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/ModifiersListViewController.h"
#include "screens/library/MyProjectsViewController.h"
#include "screens/library/PromptHistoryViewController.h"
#include "screens/library/PromptStyleListViewController.h"
#include "screens/library/SaveShareMediaViewController.h"
#include "screens/library/TryTheseIdeasViewController.h"
#include "screens/library/WelcomeScreenVC.h"
#include "shell/widgets/AIStyleCollectionCell.h"
#include "shell/widgets/CustomSwitch.h"
#include "shell/widgets/Spotlight.h"
#include "shell/widgets/SuggestedStyleCollectionCell.h"
#include "shell/widgets/ViewTag.h"
#include "store/DBManager.h"
#include "store/Helper.h"
#include "store/LocalDataManager.h"
#include "store/PreferenceKeys.h"
#include "support/FixedReachability.h"
#include "support/ScreenFixture.h"
#include "support/ScriptedHttpServer.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

namespace {

const QByteArray stylesReply
    = "["
      "    {\"iconUrl\": \"http://127.0.0.1:9/oil.png\", \"name\": \"Oil\", \"prompt\": \"oil painting\"},"
      "    {\"iconUrl\": \"http://127.0.0.1:9/anime.png\", \"name\": \"Anime\", \"prompt\": \"anime art\"}]";

// A dozen styles: more than the strip shows at once.
QByteArray manyStylesReply()
{
    QStringList entries;
    for (int index = 0; index < 12; ++index)
        entries << QStringLiteral("{\"iconUrl\": \"http://127.0.0.1:9/%1.png\", \"name\": \"Style %1\","
                                  " \"prompt\": \"style %1\"}")
                       .arg(index);
    return (QLatin1Char('[') + entries.join(QLatin1Char(',')) + QLatin1Char(']')).toUtf8();
}

const QByteArray generationReply = "{\"success\": true, \"images\": ["
                                   "    {\"url\": \"http://127.0.0.1:9/a.png\", \"seed\": 1234},"
                                   "    {\"url\": \"http://127.0.0.1:9/b.png\", \"seed\": 1234}]}";

// Receives the edited result the way the result screen does.
class EditResultReceiver : public QObject, public EditPromptDataDelegate
{
public:
    void editedResultReady(
        const StabilityAiData &data, const CutOutModel &result, const StyleDataModel &style) override
    {
        received = true;
        stabilityAIData = data;
        reply = result;
        this->style = style;
    }

    bool received = false;
    StabilityAiData stabilityAIData;
    CutOutModel reply;
    StyleDataModel style;
};

// Every generation parameter of a record, so that two records can be compared as a whole.
QString describe(const StabilityAiData &data)
{
    return QStringLiteral("prompt=%1 %2x%3 ratio=%4 steps=%5 images=%6 cfg=%7 engine=%8 sampler=%9 seed=%10 "
                          "image=%11 expert=%12")
        .arg(data.prompt.value_or(QStringLiteral("<none>")))
        .arg(data.width)
        .arg(data.height)
        .arg(int(data.aspectRatioSize.kind()))
        .arg(data.steps)
        .arg(data.numberOfImages)
        .arg(data.cfgScale)
        .arg(data.inferenceEngineModel.serviceId(), data.samplingEngine.rawValue())
        .arg(data.seed)
        .arg(data.inputImage.has_value())
        .arg(data.isExpertModeOn);
}

} // namespace

class tst_CreateStyleViewController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void promptLimit_data();
    void promptLimit();
    void returnKeyEndsEditingWithoutLineBreak();
    void clearingResetsStyleToNone_data();
    void clearingResetsStyleToNone();
    void editScreenOpensReadyForTyping();
    void ctrlEnterCreatesOnceThereIsAPrompt();
    void escapeClosesTheEditScreenAndNothingOnTheRoot();
    void theWheelScrollsTheStyleStripSideways();
    void theKeyboardWalksTheStyleStripAndChooses();
    void theClearButtonShowsOnlyWithAPrompt();
    void expertModeOffReturnsParametersToDefaults();
    void createInEditModeHandsResultBackWithItsParameters();
    void generationFailureShowsErrorAlert();
    void randomPromptAppliesAnEntryOfTheSharedList();
    void noneFromTheStyleListRewritesThePromptOnlyInExpertMode_data();
    void noneFromTheStyleListRewritesThePromptOnlyInExpertMode();
    void savedResultShowsTheToastOnce();
    void expertChoicesReachTheRequest();
    void styleFromTheListBuildsTheHiddenPanelWithIt();
    void numberPickerOpensOnTheStoredCountInAnEditScreen();
    void numberPickerStaysShutUnderAnotherScreen();
    void createInNewModeOpensTheResultScreen();
    void ideaTileOpensTheSheetAndUsePromptFillsThePrompt();
    void libraryScreensOpenAsTheirButtonsSay_data();
    void libraryScreensOpenAsTheirButtonsSay();
    void pickersHandTheirChoiceBack();
    void expertPanelToolsReachTheCreateScreen();
    void welcomeTourShowsUntilCompleted_data();
    void welcomeTourShowsUntilCompleted();

private:
    CreateStyleViewController *showRootScreen();
    CreateStyleViewController *presentEditScreen(const StabilityAiData &data, EditResultReceiver *receiver);
    void turnExpertModeOn(CreateStyleViewController *screen);
    std::optional<ReceivedRequest> generationRequest() const;
    void runMainQueue() { m_fixture->runMainQueue(); }

    std::unique_ptr<ScreenFixture> m_fixture;
    std::unique_ptr<ScriptedHttpServer> m_server;
};

void tst_CreateStyleViewController::init()
{
    m_fixture = std::make_unique<ScreenFixture>();
    QVERIFY(m_fixture->isValid());
    m_server = std::make_unique<ScriptedHttpServer>();
    m_fixture->configure([this](DeploymentConfig &config) { config.backendBaseUrl = m_server->baseUrl(); });
    Helper::setValue(true, PreferenceKeys::appTourCompleted);
    APIManager::shared().setReachability(std::make_shared<FixedReachability>(true));
    Helper::shared().imageCreationCountPerAppSession = 0;
    QVERIFY(m_fixture->openProjectStore());
}

void tst_CreateStyleViewController::cleanup()
{
    m_fixture.reset();
    m_server.reset();
}

CreateStyleViewController *tst_CreateStyleViewController::showRootScreen()
{
    m_server->enqueue(QStringLiteral("/api/data/styles"), ScriptedReply::json(stylesReply));
    return m_fixture->show(new CreateStyleViewController, true);
}

CreateStyleViewController *tst_CreateStyleViewController::presentEditScreen(
    const StabilityAiData &data, EditResultReceiver *receiver)
{
    CreateStyleViewController *root = showRootScreen();
    auto *editor = new CreateStyleViewController;
    editor->aiArtGeneratorVM->createStyleType = CreateStyleType::edit;
    editor->aiArtGeneratorVM->stabilityAIData = data;
    editor->delegate = receiver;
    root->present(editor, false);
    runMainQueue();
    return editor;
}

void tst_CreateStyleViewController::promptLimit_data()
{
    QTest::addColumn<int>("startLength");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("expectedLength");

    QTest::newRow("typing the 500th character is accepted") << 499 << "x" << QString() << 500;
    QTest::newRow("typing a 501st character is refused") << 500 << "x" << QString() << 500;
    QTest::newRow("a paste that ends at 500 is accepted") << 400 << QString() << QString(100, 'p') << 500;
    QTest::newRow("a paste past 500 is refused whole") << 400 << QString() << QString(101, 'p') << 400;
    QTest::newRow("a long paste into an empty field is refused whole")
        << 0 << QString() << QString(600, 'p') << 0;
}

void tst_CreateStyleViewController::promptLimit()
{
    QFETCH(int, startLength);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(int, expectedLength);

    CreateStyleViewController *screen = showRootScreen();
    PromptTextView *field = screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    QVERIFY(field);
    field->setFocus(Qt::MouseFocusReason);
    QVERIFY(field->hasFocus());
    QCOMPARE(field->promptText(), QString()); // the placeholder left when editing began
    if (startLength > 0) {
        screen->applyPromptText(QString(startLength, 's'));
        field->moveCursor(QTextCursor::End);
    }
    if (!typed.isEmpty())
        QTest::keyClicks(field, typed);
    if (!pasted.isEmpty()) {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }

    QCOMPARE(field->promptText().size(), expectedLength);
    QCOMPARE(screen->aiArtGeneratorVM->promtText.size(), expectedLength);
    auto *counter = screen->findChild<QPushButton *>(QStringLiteral("textCountButton"));
    QCOMPARE(counter->text(), QStringLiteral("%1/500").arg(expectedLength));
    QCOMPARE(screen->isBottomBarShown(), expectedLength > 0);
}

void tst_CreateStyleViewController::returnKeyEndsEditingWithoutLineBreak()
{
    CreateStyleViewController *screen = showRootScreen();
    PromptTextView *field = screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, QStringLiteral("a red fox"));
    QVERIFY(screen->createViewAsInputAccessoryView->isVisible());

    QTest::keyClick(field, Qt::Key_Return);

    QCOMPARE(field->promptText(), QStringLiteral("a red fox"));
    QCOMPARE(screen->aiArtGeneratorVM->promtText, QStringLiteral("a red fox"));
    QVERIFY(!field->hasFocus());
    QVERIFY(!screen->createViewAsInputAccessoryView->isVisible());
}

void tst_CreateStyleViewController::clearingResetsStyleToNone_data()
{
    QTest::addColumn<bool>("byTyping");
    QTest::newRow("the clear button") << false;
    QTest::newRow("deleting the whole prompt by typing") << true;
}

void tst_CreateStyleViewController::clearingResetsStyleToNone()
{
    QFETCH(bool, byTyping);
    CreateStyleViewController *screen = showRootScreen();
    AIArtGeneratorViewModel *model = screen->aiArtGeneratorVM;
    QTRY_COMPARE(model->styleDataModel().size(), 3);
    runMainQueue();
    auto *strip = screen->findChild<StyleStripView *>(QStringLiteral("mostPopularPromptCollectionView"));
    QCOMPARE(strip->numberOfItems(), 3);
    auto *field = screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    screen->applyPromptText(QStringLiteral("a lighthouse at dusk"));

    QTest::mouseClick(strip->cellForItem(1), Qt::LeftButton);
    QCOMPARE(model->currentAIStyle->name, QStringLiteral("Oil"));
    QVERIFY(strip->cellForItem(1)->isStyleSelected);
    QVERIFY(screen->contentView()->isStyleButtonHighlighted());
    turnExpertModeOn(screen);
    ExpertModeView *panel = screen->existingExpertModeView();
    QCOMPARE(panel->promptStyleButton->text(), QStringLiteral("Oil"));

    if (byTyping) {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->promptText(), QString());
    } else {
        QTest::mouseClick(
            screen->findChild<QPushButton *>(QStringLiteral("clearPrompTextButton")), Qt::LeftButton);
        QCOMPARE(field->promptText(), PromptFieldRules::placeholder());
    }

    // Everything that shows the style says None, as the request will.
    QCOMPARE(model->currentAIStyle->name, QStringLiteral("None"));
    QCOMPARE(model->promtText, QString());
    QVERIFY(strip->cellForItem(0)->isStyleSelected);
    QVERIFY(!strip->cellForItem(1)->isStyleSelected);
    QVERIFY(!screen->contentView()->isStyleButtonHighlighted());
    QCOMPARE(panel->promptStyleButton->text(), QStringLiteral("Style"));
    QVERIFY(!screen->isBottomBarShown());
    // The panel's modifiers no longer offer the old prompt.
    QCOMPARE(panel->currentPromptText, QString());
}

void tst_CreateStyleViewController::editScreenOpensReadyForTyping()
{
    StabilityAiData data;
    data.prompt = QStringLiteral("a quiet harbour");
    EditResultReceiver receiver;
    CreateStyleViewController *editor = presentEditScreen(data, &receiver);
    auto *field = editor->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(field->textCursor().position(), int(data.prompt->size()));

    // The first keystroke adds to the prompt and leaves the field where it was.
    const QRect before(field->mapTo(editor, QPoint()), field->size());
    QTest::keyClicks(field, QStringLiteral("s"));
    QCOMPARE(field->promptText(), *data.prompt + QStringLiteral("s"));
    QCOMPARE(QRect(field->mapTo(editor, QPoint()), field->size()), before);
}

void tst_CreateStyleViewController::ctrlEnterCreatesOnceThereIsAPrompt()
{
    CreateStyleViewController *screen = showRootScreen();
    runMainQueue();
    auto *field = screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    field->setFocus(Qt::MouseFocusReason);
    // Without a prompt nothing is created: Create would have put the prompt into the history.
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    runMainQueue();
    QVERIFY(!LocalDataManager::shared().getPromptHistory());
    QVERIFY(!screen->presentedViewController());

    QTest::keyClicks(field, QStringLiteral("a paper lantern"));
    m_server->enqueue(QStringLiteral("/generate/v2/prompt"), ScriptedReply::json(generationReply));
    QTest::keyClick(field, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QTRY_VERIFY((runMainQueue(), screen->presentedViewController() != nullptr));
    QCOMPARE(
        generationRequest()->part(QStringLiteral("prompt"))->content.left(15), QByteArray("a paper lantern"));
    // The keys made no line break in the prompt.
    QCOMPARE(screen->aiArtGeneratorVM->promtText, QStringLiteral("a paper lantern"));
}

void tst_CreateStyleViewController::escapeClosesTheEditScreenAndNothingOnTheRoot()
{
    StabilityAiData data;
    data.prompt = QStringLiteral("a red fox");
    EditResultReceiver receiver;
    QPointer<CreateStyleViewController> editor = presentEditScreen(data, &receiver);
    auto *root = qobject_cast<CreateStyleViewController *>(editor->presentingViewController());
    QVERIFY(root);
    auto *field = editor->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    QTRY_VERIFY(field->hasFocus());

    QTest::keyClick(field, Qt::Key_Escape);
    QTRY_VERIFY((runMainQueue(), !root->presentedViewController()));
    QVERIFY(!receiver.received);

    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : m_fixture->window(), Qt::Key_Escape);
    runMainQueue();
    QCOMPARE(m_fixture->window()->rootViewController()->topMostViewController(), root);
}

void tst_CreateStyleViewController::theKeyboardWalksTheStyleStripAndChooses()
{
    m_server->enqueue(QStringLiteral("/api/data/styles"), ScriptedReply::json(manyStylesReply()));
    auto *screen = m_fixture->show(new CreateStyleViewController, true);
    QTRY_VERIFY(screen->aiArtGeneratorVM->styleDataModel().size() == 13);
    runMainQueue();
    auto *strip = screen->findChild<StyleStripView *>(QStringLiteral("mostPopularPromptCollectionView"));
    auto *field = screen->contentView()->prompTextView;
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("a quiet harbour"));

    // Tab reaches the strip at one tile, and the next Tab leaves it.
    const auto focusedTile = [strip]() -> int {
        for (int index = 0; index < strip->numberOfItems(); ++index) {
            if (strip->cellForItem(index) && strip->cellForItem(index)->hasFocus())
                return index;
        }
        return -1;
    };
    for (int presses = 0; presses < 30 && focusedTile() < 0; ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedTile(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedTile(), -1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focusedTile(), 0);

    // The arrows walk along the strip, scrolling it, and stop at its start.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(focusedTile(), 0);
    for (int step = 0; step < 7; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(focusedTile(), 7);
    QWidget *tile = strip->cellForItem(7);
    QVERIFY(
        strip->viewport()->rect().contains(QRect(tile->mapTo(strip->viewport(), QPoint()), tile->size())));

    // Enter chooses, as a tap does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    runMainQueue();
    QCOMPARE(screen->aiArtGeneratorVM->currentAIStyle->name,
        screen->aiArtGeneratorVM->styleDataModel().at(7).name);
    QVERIFY(screen->aiArtGeneratorVM->currentAIStyle->name != QStringLiteral("None"));
}

void tst_CreateStyleViewController::theWheelScrollsTheStyleStripSideways()
{
    m_server->enqueue(QStringLiteral("/api/data/styles"), ScriptedReply::json(manyStylesReply()));
    auto *screen = m_fixture->show(new CreateStyleViewController, true);
    // The catalogue's own None comes first.
    QTRY_VERIFY(screen->aiArtGeneratorVM->styleDataModel().size() == 13);
    runMainQueue();
    auto *strip = screen->findChild<StyleStripView *>(QStringLiteral("mostPopularPromptCollectionView"));
    QScrollBar *sideways = strip->horizontalScrollBar();
    QScrollBar *page = screen->contentView()->contentScrollView->verticalScrollBar();
    QTRY_VERIFY(sideways->maximum() > 0);
    QCOMPARE(sideways->value(), 0);
    const int pageBefore = page->value();

    const auto turnWheel = [strip](int notches) {
        const QPointF at = strip->viewport()->rect().center();
        QWheelEvent wheel(at, strip->viewport()->mapToGlobal(at), QPoint(), QPoint(0, notches * 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(strip->viewport(), &wheel);
        return wheel.isAccepted();
    };
    // A plain wheel turned towards the user moves the strip on, and the page stays.
    QVERIFY(turnWheel(-1));
    QVERIFY(sideways->value() > 0);
    QCOMPARE(page->value(), pageBefore);
    // At the start of the strip the wheel is left to the page.
    QVERIFY(turnWheel(1));
    QCOMPARE(sideways->value(), 0);
    QVERIFY(!turnWheel(1));
}

void tst_CreateStyleViewController::theClearButtonShowsOnlyWithAPrompt()
{
    CreateStyleViewController *screen = showRootScreen();
    auto *clear = screen->findChild<QPushButton *>(QStringLiteral("clearPrompTextButton"));
    QVERIFY(!clear->isVisible());
    screen->applyPromptText(QStringLiteral("a kite"));
    QVERIFY(clear->isVisible());
}

void tst_CreateStyleViewController::expertModeOffReturnsParametersToDefaults()
{
    CreateStyleViewController *screen = showRootScreen();
    AIArtGeneratorViewModel *model = screen->aiArtGeneratorVM;
    CustomSwitch *expertSwitch = screen->exportModeCustomSwitch;
    QSignalSpy switched(expertSwitch, &CustomSwitch::valueChanged);

    QTest::mouseClick(expertSwitch, Qt::LeftButton);
    QTRY_COMPARE(switched.count(), 1);
    QVERIFY(model->isShowAdvancedOption);
    QVERIFY(model->stabilityAIData.isExpertModeOn);
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("showAdvancedLabel"))->text(),
        QStringLiteral("Expert mode"));

    // Choices as the expert panel and its pickers report them.
    screen->didSelectNumberOfImagesForOutput(NumberOfOutputImages::eight);
    screen->didChangeCustomAspectSize(QSizeF(640.9, 896.2));
    screen->didEnterSeedValue(1234);
    screen->didSelectSamplerEngine(AIArtDataModel::SamplerEngine::k_euler);
    screen->didSelectStableEngine(AIArtDataModel::AIStabileEngine::diffusion_768_v2_1);
    screen->didChangeSteps(PopUpListType::steps, 80, TouchPhase::moved);
    screen->didChangeSteps(PopUpListType::cfgScale, 12, TouchPhase::ended);
    screen->didSelectInputImage(QImage(8, 8, QImage::Format_RGB32));
    QCOMPARE(model->stabilityAIData.numberOfImages, 8);
    QCOMPARE(model->stabilityAIData.width, 640);
    QCOMPARE(model->stabilityAIData.height, 896);
    QCOMPARE(model->stabilityAIData.steps, 80);
    QCOMPARE(model->stabilityAIData.cfgScale, 12);
    QCOMPARE(screen->createWithImagesView()->imagesButton->text(), QStringLiteral("8 images"));

    QTest::mouseClick(expertSwitch, Qt::LeftButton);
    QTRY_COMPARE(switched.count(), 2);

    QVERIFY(!model->isShowAdvancedOption);
    QCOMPARE(describe(model->stabilityAIData), describe(StabilityAiData()));
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("showAdvancedLabel"))->text(),
        QStringLiteral("Turn on for more options"));
    QCOMPARE(screen->createWithImagesView()->imagesButton->text(), QStringLiteral("2 images"));
    QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("expertModeContainerView"))->height(),
        CreateStyleView::collapsedExpertHeight);
}

void tst_CreateStyleViewController::createInEditModeHandsResultBackWithItsParameters()
{
    StabilityAiData data;
    data.prompt = QStringLiteral("a red fox");
    data.seed = 1234;
    data.samplingEngine = AIArtDataModel::SamplerEngine::k_euler;
    data.numberOfImages = 8;
    EditResultReceiver receiver;
    CreateStyleViewController *editor = presentEditScreen(data, &receiver);
    QPointer<CreateStyleViewController> alive(editor);

    QCOMPARE(editor->createWithImagesView()->createButton->text(), QStringLiteral("Recreate"));
    QCOMPARE(editor->createWithImagesView()->imagesButton->text(), QStringLiteral("8 images"));
    QCOMPARE(editor->findChild<PromptTextView *>(QStringLiteral("prompTextView"))->promptText(),
        QStringLiteral("a red fox"));

    m_server->enqueue(QStringLiteral("/generate/v2/prompt"), ScriptedReply::json(generationReply));
    QTest::mouseClick(editor->createWithImagesView()->createButton, Qt::LeftButton);
    runMainQueue();

    // Replies arrive through the event loop; the screen's own work goes through the main queue.
    QTRY_VERIFY((runMainQueue(), receiver.received));
    const auto requests = m_server->received();
    const auto generation = std::find_if(requests.begin(), requests.end(),
        [](const ReceivedRequest &request) { return request.path == QStringLiteral("/generate/v2/prompt"); });
    QVERIFY(generation != requests.end());
    QCOMPARE(generation->part(QStringLiteral("seed"))->content, QByteArray("1234"));
    QCOMPARE(generation->part(QStringLiteral("sampler"))->content, QByteArray("k_euler"));
    QCOMPARE(generation->part(QStringLiteral("samples"))->content, QByteArray("8"));

    QCOMPARE(receiver.stabilityAIData.seed, 1234);
    QCOMPARE(receiver.stabilityAIData.prompt, std::optional<QString>(QStringLiteral("a red fox")));
    QCOMPARE(receiver.reply.images->size(), 2);
    QCOMPARE(receiver.style.name, QStringLiteral("None"));
    QCOMPARE(Helper::shared().imageCreationCountPerAppSession, 1);
    const auto history = LocalDataManager::shared().getPromptHistory();
    QVERIFY(history && !history->isEmpty());
    QCOMPARE(history->first().prompt, QStringLiteral("a red fox"));
    QTRY_VERIFY((runMainQueue(), alive.isNull() || !alive->presentingViewController()));
}

void tst_CreateStyleViewController::generationFailureShowsErrorAlert()
{
    CreateStyleViewController *screen = showRootScreen();
    screen->applyPromptText(QStringLiteral("a castle"));
    APIManager::shared().setReachability(std::make_shared<FixedReachability>(false));

    screen->createStyleAction();
    QTRY_VERIFY((runMainQueue(), !m_fixture->alerts().presented().isEmpty()));

    const AlertRequest alert = m_fixture->alerts().lastPresented();
    QCOMPARE(alert.title, QStringLiteral("Error"));
    QCOMPARE(alert.message, QStringLiteral("Internet is not available, Please try again."));
    QCOMPARE(ScriptedAlertPresenter::buttonTitles(alert), QStringList {QStringLiteral("ok")});
    QCOMPARE(screen->aiArtGeneratorVM->promtText, QStringLiteral("a castle"));
    APIManager::shared().setReachability(std::make_shared<FixedReachability>(true));
}

void tst_CreateStyleViewController::randomPromptAppliesAnEntryOfTheSharedList()
{
    CreateStyleViewController *screen = showRootScreen();
    auto *random = screen->findChild<QPushButton *>(QStringLiteral("randomInSimpleModeButton"));
    PromptTextView *field = screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"));

    RandomPromptList::replace({});
    QTest::mouseClick(random, Qt::LeftButton);
    QCOMPARE(field->promptText(), PromptFieldRules::placeholder());
    QCOMPARE(screen->aiArtGeneratorVM->promtText, QString());

    RandomPromptList::replace({QStringLiteral("a paper boat on a puddle")});
    QTest::mouseClick(random, Qt::LeftButton);
    QCOMPARE(field->promptText(), QStringLiteral("a paper boat on a puddle"));
    QCOMPARE(screen->aiArtGeneratorVM->promtText, QStringLiteral("a paper boat on a puddle"));
    QVERIFY(screen->isBottomBarShown());
}

void tst_CreateStyleViewController::noneFromTheStyleListRewritesThePromptOnlyInExpertMode_data()
{
    QTest::addColumn<bool>("expertMode");
    QTest::addColumn<QString>("expectedPrompt");
    QTest::newRow("expert mode: prompt followed by the style prompt")
        << true << QStringLiteral("a castleNo Style");
    QTest::newRow("simple mode: prompt unchanged") << false << QStringLiteral("a castle");
}

void tst_CreateStyleViewController::noneFromTheStyleListRewritesThePromptOnlyInExpertMode()
{
    QFETCH(bool, expertMode);
    QFETCH(QString, expectedPrompt);
    CreateStyleViewController *screen = showRootScreen();
    AIArtGeneratorViewModel *model = screen->aiArtGeneratorVM;
    QTRY_COMPARE(model->styleDataModel().size(), 3);
    runMainQueue();
    if (expertMode) {
        QSignalSpy switched(screen->exportModeCustomSwitch, &CustomSwitch::valueChanged);
        QTest::mouseClick(screen->exportModeCustomSwitch, Qt::LeftButton);
        QTRY_COMPARE(switched.count(), 1);
    }
    screen->applyPromptText(QStringLiteral("a castle"));
    auto *strip = screen->findChild<StyleStripView *>(QStringLiteral("mostPopularPromptCollectionView"));

    // A tap on "None" in the strip never rewrites the prompt.
    QTest::mouseClick(strip->cellForItem(0), Qt::LeftButton);
    QCOMPARE(model->promtText, QStringLiteral("a castle"));

    screen->didSelectStyle(StyleDataModel::noneStyle());

    QCOMPARE(model->promtText, expectedPrompt);
    QCOMPARE(
        screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"))->promptText(), expectedPrompt);
    QCOMPARE(model->currentAIStyle->name, QStringLiteral("None"));
    QVERIFY(strip->cellForItem(0)->isStyleSelected);
}

void tst_CreateStyleViewController::savedResultShowsTheToastOnce()
{
    CreateStyleViewController *screen = showRootScreen();
    const auto toasts = [screen] {
        int count = 0;
        for (QLabel *label : screen->findChildren<QLabel *>(QStringLiteral("toast")))
            count += label->text() == QStringLiteral(" Your art is here ");
        return count;
    };
    const auto coverAndUncover = [this, screen] {
        screen->present(new ViewController, false);
        runMainQueue();
        screen->dismiss(false);
        runMainQueue();
    };

    screen->setArtSavedPopup(true);
    coverAndUncover();
    QCOMPARE(toasts(), 1);
    QVERIFY(!screen->artSavedPopup);

    m_fixture->queue().advance(6.0); // the toast stays 2 s and fades over 3 s
    QTRY_COMPARE(toasts(), 0);
    coverAndUncover();
    QCOMPARE(toasts(), 0);
}

void tst_CreateStyleViewController::turnExpertModeOn(CreateStyleViewController *screen)
{
    QSignalSpy switched(screen->exportModeCustomSwitch, &CustomSwitch::valueChanged);
    QTest::mouseClick(screen->exportModeCustomSwitch, Qt::LeftButton);
    QTRY_COMPARE(switched.count(), 1);
    runMainQueue();
}

std::optional<ReceivedRequest> tst_CreateStyleViewController::generationRequest() const
{
    for (const ReceivedRequest &request : m_server->received()) {
        if (request.path == QStringLiteral("/generate/v2/prompt"))
            return request;
    }
    return std::nullopt;
}

void tst_CreateStyleViewController::expertChoicesReachTheRequest()
{
    CreateStyleViewController *screen = showRootScreen();
    screen->applyPromptText(QStringLiteral("a glass city"));
    turnExpertModeOn(screen);
    ExpertModeView *panel = screen->existingExpertModeView();
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    // The panel's modifiers start from the prompt alone: the style is added on Create only.
    QCOMPARE(panel->currentPromptText, QStringLiteral("a glass city"));
    QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("expertModeContainerView"))->height(),
        ExpertModeView::fullHeight);

    // Engine: the list pop-up opens under a spotlight; the tapped row is the engine in force.
    QTest::mouseClick(panel->stableEngineButton, Qt::LeftButton);
    runMainQueue();
    PopUpListViewController *engines = panel->stableEngineListVC;
    QVERIFY(engines);
    QCOMPARE(engines->presentingViewController(), screen);
    const AIArtDataModel::AIStabileEngine engine = AIArtDataModel::AIStabileEngine::diffusion_768_v2_1;
    QTest::mouseClick(engines->listRows().at(int(engines->popUpDataVM.stabilityEngineList.indexOf(engine))),
        Qt::LeftButton);
    runMainQueue();
    QVERIFY(!screen->presentedViewController());
    QVERIFY2(
        !ViewTag::firstChildWithTag(screen, Spotlight::overlayTag), "the spotlight goes with the pop-up");

    // Sampler: its switch off, then k_euler from its list.
    QTest::mouseClick(panel->sampleEngineCustomSwitch, Qt::LeftButton);
    QTRY_VERIFY(panel->samplingEngineButton->isEnabled());
    QTest::mouseClick(panel->samplingEngineButton, Qt::LeftButton);
    runMainQueue();
    PopUpListViewController *samplers = panel->samplerEngineListVC;
    QVERIFY(samplers && samplers->presentingViewController());
    const AIArtDataModel::SamplerEngine sampler = AIArtDataModel::SamplerEngine::k_euler;
    QTest::mouseClick(samplers->listRows().at(int(samplers->popUpDataVM.samplerEngineLists.indexOf(sampler))),
        Qt::LeftButton);
    runMainQueue();

    // Steps and guidance: dragged on their slider pop-ups, then closed.
    const auto drag
        = [this, panel, screen](QPushButton *row, QPointer<PopUpListViewController> &slot, double to) {
              QTest::mouseClick(row, Qt::LeftButton);
              runMainQueue();
              QVERIFY(slot && slot->presentingViewController() == screen);
              SliderDriver finger(slot->expertModelSlider);
              finger.press(to - 3);
              finger.move(to);
              finger.release(to);
              QTest::mouseClick(slot->sliderPopUpCancelButton, Qt::LeftButton);
              runMainQueue();
              QVERIFY(!screen->presentedViewController());
          };
    drag(panel->stepsButton, panel->stepsPopUpVC, 80);
    drag(panel->cgfScaleButton, panel->cfgScalePopUpVC, 12);

    // Size: the custom sheet, width to step 2 and height to step 6.
    QTest::mouseClick(panel->ratioCustomButton, Qt::LeftButton);
    auto *sheet = screen->findChild<CustomAspectRatioView *>(QStringLiteral("CustomAspectRatioView"));
    QVERIFY(sheet);
    QCOMPARE(sheet->currentSize(), QSize(512, 512));
    SliderDriver width(sheet->widthValueSlider);
    width.press(2);
    width.release(2);
    SliderDriver height(sheet->heightValueSlider);
    height.press(6);
    height.release(6);
    QTest::mouseClick(sheet->doneButton, Qt::LeftButton);
    runMainQueue();

    // Seed: its switch off and a number typed.
    QTest::mouseClick(panel->seedCustomSwitch, Qt::LeftButton);
    QTRY_VERIFY(panel->seedNumberTextField->isEnabled());
    QTest::keyClicks(panel->seedNumberTextField, QStringLiteral("98765"));

    // Number of images from the bar's picker.
    CreateWithImagesView *bar = screen->createWithImagesView();
    QTest::mouseClick(bar->imagesButton, Qt::LeftButton);
    runMainQueue();
    NumberOfImagesPopUpViewController *picker = screen->numberOfImagesPopUpVC();
    QCOMPARE(picker->presentingViewController(), screen);
    QTest::mouseClick(picker->cells().at(2), Qt::LeftButton);
    QCOMPARE(picker->presentingViewController(), screen); // the picker stays open
    QCOMPARE(bar->imagesButton->text(), QStringLiteral("4 images"));
    QTest::mouseClick(picker->closeButton, Qt::LeftButton);
    runMainQueue();
    QVERIFY(!screen->presentedViewController());

    m_server->enqueue(QStringLiteral("/generate/v2/prompt"), ScriptedReply::json(generationReply));
    QTest::mouseClick(bar->createButton, Qt::LeftButton);
    QTRY_VERIFY((runMainQueue(), generationRequest().has_value()));
    const ReceivedRequest request = *generationRequest();
    const auto field = [&request](const char *name) {
        const auto part = request.part(QString::fromLatin1(name));
        return part ? part->content : QByteArray("<missing>");
    };
    QCOMPARE(field("engine"), engine.serviceId().toUtf8());
    QCOMPARE(field("sampler"), QByteArray("k_euler"));
    QCOMPARE(field("steps"), QByteArray("80"));
    QCOMPARE(field("cfg_scale"), QByteArray("12"));
    QCOMPARE(field("width"), QByteArray("640"));
    QCOMPARE(field("height"), QByteArray("896"));
    QCOMPARE(field("seed"), QByteArray("98765"));
    QCOMPARE(field("samples"), QByteArray("4"));
}

void tst_CreateStyleViewController::styleFromTheListBuildsTheHiddenPanelWithIt()
{
    CreateStyleViewController *screen = showRootScreen();
    const StyleDataModel oil {
        QStringLiteral("http://127.0.0.1:9/oil.png"), QStringLiteral("Oil"), QStringLiteral("oil painting")};

    screen->didSelectStyle(oil);
    ExpertModeView *panel = screen->existingExpertModeView();
    QVERIFY(panel);
    QVERIFY2(!panel->isVisible(), "the panel stays out of sight while expert mode is off");
    QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("expertModeContainerView"))->height(),
        CreateStyleView::collapsedExpertHeight);

    turnExpertModeOn(screen);
    QCOMPARE(screen->existingExpertModeView(), panel);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->promptStyleButton->text(), QStringLiteral("Oil"));

    QSignalSpy switched(screen->exportModeCustomSwitch, &CustomSwitch::valueChanged);
    QTest::mouseClick(screen->exportModeCustomSwitch, Qt::LeftButton);
    QTRY_COMPARE(switched.count(), 1);
    QVERIFY(!screen->existingExpertModeView());
}

void tst_CreateStyleViewController::numberPickerOpensOnTheStoredCountInAnEditScreen()
{
    StabilityAiData data;
    data.prompt = QStringLiteral("a red fox");
    data.numberOfImages = 8;
    EditResultReceiver receiver;
    CreateStyleViewController *editor = presentEditScreen(data, &receiver);
    QCOMPARE(editor->createViewAsInputAccessoryView->numberOfImagesAccessoryButton->text(),
        QStringLiteral("8 images"));

    QTest::mouseClick(editor->createWithImagesView()->imagesButton, Qt::LeftButton);
    runMainQueue();

    NumberOfImagesPopUpViewController *picker = editor->numberOfImagesPopUpVC();
    QCOMPARE(picker->presentingViewController(), editor);
    QCOMPARE(picker->currentNumberOfOutputImages, NumberOfOutputImages::eight);
    QVERIFY(picker->isVisible());
    QCOMPARE(
        picker->popoverPresentationController()->sourceView(), editor->createWithImagesView()->imagesButton);
    QVERIFY(ViewTag::firstChildWithTag(editor, Spotlight::overlayTag));

    // A tap outside closes the picker through the popover and takes the spotlight with it.
    QWidget *layer = picker;
    while (layer && !qobject_cast<PresentationContainer *>(layer))
        layer = layer->parentWidget();
    QVERIFY(layer);
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY((runMainQueue(), !editor->presentedViewController()));
    QVERIFY(!ViewTag::firstChildWithTag(editor, Spotlight::overlayTag));
}

void tst_CreateStyleViewController::numberPickerStaysShutUnderAnotherScreen()
{
    CreateStyleViewController *screen = showRootScreen();
    screen->applyPromptText(QStringLiteral("a red fox"));
    auto *cover = new ViewController;
    cover->setModalPresentationStyle(ViewController::ModalPresentationStyle::FullScreen);
    screen->present(cover, false);
    runMainQueue();

    screen->didOptionImageCountSelectionViewPopUp(screen->createWithImagesView()->imagesButton);
    runMainQueue();

    QCOMPARE(screen->presentedViewController(), cover);
    QVERIFY(!cover->presentedViewController());
    QVERIFY(!ViewTag::firstChildWithTag(cover, Spotlight::overlayTag));
}

void tst_CreateStyleViewController::createInNewModeOpensTheResultScreen()
{
    CreateStyleViewController *screen = showRootScreen();
    screen->applyPromptText(QStringLiteral("a paper lantern"));
    m_server->enqueue(QStringLiteral("/generate/v2/prompt"), ScriptedReply::json(generationReply));

    QTest::mouseClick(screen->createWithImagesView()->createButton, Qt::LeftButton);
    QTRY_VERIFY((runMainQueue(), screen->presentedViewController() != nullptr));

    auto *navigation = qobject_cast<NavigationController *>(screen->presentedViewController());
    QVERIFY(navigation);
    QVERIFY(navigation->isNavigationBarHidden());
    QCOMPARE(navigation->modalPresentationStyle(), ViewController::ModalPresentationStyle::FullScreen);
    auto *result = qobject_cast<SaveShareMediaViewController *>(navigation->topViewController());
    QVERIFY(result);
    QVERIFY(result->saveShareMediaVM.stabilityResponseModel.has_value());
    QCOMPARE(result->saveShareMediaVM.stabilityResponseModel->images->size(), 2);
    QCOMPARE(result->saveShareMediaVM.stabilityAIData.prompt,
        std::optional<QString>(QStringLiteral("a paper lantern")));
    QCOMPARE(result->saveShareMediaVM.currentAIStyle->name, QStringLiteral("None"));
    QCOMPARE(result->resultImagesCollectionView->numberOfItems(), 2);
    QCOMPARE(Helper::shared().imageCreationCountPerAppSession, 1);

    // Closing the result screen tells the create screen that the result was stored.
    QTest::mouseClick(result->backButton, Qt::LeftButton);
    QTRY_VERIFY((runMainQueue(), !screen->presentedViewController()));
    QTRY_VERIFY((runMainQueue(), !screen->findChildren<QLabel *>(QStringLiteral("toast")).isEmpty()));
}

void tst_CreateStyleViewController::ideaTileOpensTheSheetAndUsePromptFillsThePrompt()
{
    m_server->enqueue(QStringLiteral("/api/data/ideas"),
        ScriptedReply::json(R"([{"prompt":"a fox in the snow","imgSrc":"http://127.0.0.1:9/fox.png",)"
                            R"("width":"512","height":"768","seed":"77","steps":"30","cfgScale":"7"}])"));
    CreateStyleViewController *screen = showRootScreen();
    QTRY_COMPARE(screen->aiArtGeneratorVM->promtIdeasData().size(), 1);
    runMainQueue();
    m_fixture->queue().advance(0.2);
    auto *grid = screen->findChild<IdeasGridView *>(QStringLiteral("preDefinedIdeasCollectionView"));
    QVERIFY(grid);
    QTRY_VERIFY(grid->cellForItem(0));

    QTest::mouseClick(grid->cellForItem(0), Qt::LeftButton);
    runMainQueue();
    auto *sheet = qobject_cast<TryTheseIdeasViewController *>(screen->presentedViewController());
    QVERIFY(sheet);
    QCOMPARE(sheet->modalPresentationStyle(), ViewController::ModalPresentationStyle::OverCurrentContext);
    QCOMPARE(sheet->promptStabilityData->propmt, std::optional<QString>(QStringLiteral("a fox in the snow")));

    QTest::mouseClick(sheet->usePromptButton, Qt::LeftButton);
    QTRY_VERIFY((runMainQueue(), !screen->presentedViewController()));
    QCOMPARE(screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"))->promptText(),
        QStringLiteral("a fox in the snow"));
    QCOMPARE(screen->aiArtGeneratorVM->promtText, QStringLiteral("a fox in the snow"));
    QVERIFY(screen->isBottomBarShown());
}

void tst_CreateStyleViewController::libraryScreensOpenAsTheirButtonsSay_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("style");
    using Style = ViewController::ModalPresentationStyle;
    QTest::newRow("history: over the create screen")
        << "promptHistoryButton"
        << "PromptHistoryViewController" << int(Style::OverCurrentContext);
    QTest::newRow("modifiers: over the create screen, by the navigation stack")
        << "enhanceButton"
        << "ModifiersListViewController" << int(Style::OverCurrentContext);
    QTest::newRow("styles: full screen") << "styleButton"
                                         << "PromptStyleListViewController" << int(Style::FullScreen);
    QTest::newRow("projects: pushed") << "settingButton"
                                      << "MyProjectsViewController" << -1;
}

void tst_CreateStyleViewController::libraryScreensOpenAsTheirButtonsSay()
{
    QFETCH(QString, button);
    QFETCH(QString, screen);
    QFETCH(int, style);
    CreateStyleViewController *create = showRootScreen();
    QTRY_COMPARE(create->aiArtGeneratorVM->styleDataModel().size(), 3);
    runMainQueue();
    create->applyPromptText(QStringLiteral("a harbour at night"));

    QTest::mouseClick(create->findChild<QPushButton *>(button), Qt::LeftButton);
    runMainQueue();

    NavigationController *navigation = create->navigationController();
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
        QCOMPARE(modifiers->modifiersArray, QStringList {QStringLiteral("a harbour at night")});
    }
    if (auto *styles = qobject_cast<PromptStyleListViewController *>(opened)) {
        QCOMPARE(styles->delegate.get(), static_cast<ModifierListDelegate *>(create));
        QCOMPARE(styles->aiStyleArr.size(), 3);
        QCOMPARE(styles->currentAIStyle->name, QStringLiteral("None"));
    }
}

void tst_CreateStyleViewController::pickersHandTheirChoiceBack()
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
    styles->currentAIStyle = styles->aiStyleArr.at(2);
    styles->selectPromptAction();
    QTRY_VERIFY((runMainQueue(), !create->presentedViewController()));
    QCOMPARE(create->aiArtGeneratorVM->currentAIStyle->name, QStringLiteral("Anime"));
    QVERIFY(create->contentView()->isStyleButtonHighlighted());

    // The modifiers list: applied, its preview becomes the prompt.
    create->showEnhanceViewAction();
    runMainQueue();
    NavigationController *navigation = create->navigationController();
    auto *modifiers = qobject_cast<ModifiersListViewController *>(navigation->presentedViewController());
    QVERIFY(modifiers);
    QCOMPARE(modifiers->previewText(), QStringLiteral("a harbour at night"));
    modifiers->modifiersArray.append(QStringLiteral("golden hour"));
    modifiers->promptTextView->setPlainText(QStringLiteral("a harbour at night, golden hour"));
    modifiers->applyModifiersAction();
    QTRY_VERIFY((runMainQueue(), !navigation->presentedViewController()));
    QCOMPARE(create->aiArtGeneratorVM->promtText, QStringLiteral("a harbour at night, golden hour"));

    // The history sheet: a tapped prompt fills the field.
    LocalDataManager::shared().savePromptToHistory(QStringLiteral("a quiet forest"));
    QTest::mouseClick(
        create->findChild<QPushButton *>(QStringLiteral("promptHistoryButton")), Qt::LeftButton);
    runMainQueue();
    auto *history = qobject_cast<PromptHistoryViewController *>(create->presentedViewController());
    QVERIFY(history);
    history->didSelectRowAt(history->promptListTableView, IndexPath(0, 0));
    QTRY_VERIFY((runMainQueue(), m_fixture->queue().advance(1.0), !create->presentedViewController()));
    QCOMPARE(create->findChild<PromptTextView *>(QStringLiteral("prompTextView"))->promptText(),
        QStringLiteral("a quiet forest"));
}

void tst_CreateStyleViewController::expertPanelToolsReachTheCreateScreen()
{
    CreateStyleViewController *create = showRootScreen();
    QTRY_COMPARE(create->aiArtGeneratorVM->styleDataModel().size(), 3);
    runMainQueue();
    create->applyPromptText(QStringLiteral("a harbour at night"));
    turnExpertModeOn(create);
    ExpertModeView *panel = create->existingExpertModeView();

    // Style row: the list opens full screen and hands its choice to the create screen.
    QTest::mouseClick(panel->promptStyleButton, Qt::LeftButton);
    runMainQueue();
    auto *styles = qobject_cast<PromptStyleListViewController *>(create->presentedViewController());
    QVERIFY(styles);
    QCOMPARE(styles->modalPresentationStyle(), ViewController::ModalPresentationStyle::FullScreen);
    QCOMPARE(styles->currentAIStyle->name, QStringLiteral("None"));
    styles->currentAIStyle = create->aiArtGeneratorVM->styleDataModel().at(1);
    styles->selectPromptAction();
    QTRY_VERIFY((runMainQueue(), !create->presentedViewController()));
    QCOMPARE(create->aiArtGeneratorVM->currentAIStyle->name, QStringLiteral("Oil"));
    QCOMPARE(panel->promptStyleButton->text(), QStringLiteral("Oil"));

    // Modifiers row: the list starts from the prompt alone; the style is added on Create only.
    QTest::mouseClick(panel->listOfPromptButton, Qt::LeftButton);
    runMainQueue();
    auto *modifiers = qobject_cast<ModifiersListViewController *>(create->presentedViewController());
    QVERIFY(modifiers);
    QCOMPARE(modifiers->modifiersArray, QStringList {QStringLiteral("a harbour at night")});
    QCOMPARE(modifiers->delegate.get(), static_cast<ModifierListDelegate *>(create));
    modifiers->cancelModifiersAction();
    QTRY_VERIFY((runMainQueue(), !create->presentedViewController()));

    // Random row: an entry of the shared list becomes the prompt.
    RandomPromptList::replace({QStringLiteral("a paper boat on a puddle")});
    QTest::mouseClick(panel->randomPromptButton, Qt::LeftButton);
    QCOMPARE(create->aiArtGeneratorVM->promtText, QStringLiteral("a paper boat on a puddle"));
    QCOMPARE(panel->currentPromptText, QStringLiteral("a paper boat on a puddle"));
}

void tst_CreateStyleViewController::welcomeTourShowsUntilCompleted_data()
{
    QTest::addColumn<bool>("completed");
    QTest::newRow("first launch: the tour") << false;
    QTest::newRow("tour completed: the create screen alone") << true;
}

void tst_CreateStyleViewController::welcomeTourShowsUntilCompleted()
{
    QFETCH(bool, completed);
    Helper::setValue(completed, PreferenceKeys::appTourCompleted);
    CreateStyleViewController *create = showRootScreen();
    runMainQueue();
    auto *tour = qobject_cast<WelcomeScreenVC *>(create->presentedViewController());
    QCOMPARE(tour != nullptr, !completed);
    if (tour)
        QCOMPARE(tour->modalPresentationStyle(), ViewController::ModalPresentationStyle::FullScreen);
}

QTEST_MAIN(tst_CreateStyleViewController)
#include "tst_CreateStyleViewController.moc"
