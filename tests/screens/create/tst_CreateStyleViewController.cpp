/*
 * Exercises the create screen both as the root screen and as an editor presented over it, from
 * user input to what leaves the screen: the form parts of the request, the result given to a
 * receiver, an alert or a toast. Prompt history, session counter and reachability live in shared
 * objects, so the checks on them rely on the setup and teardown around each test. Replies come in
 * through the event loop while the screen's own work waits in the main queue, so the polls run
 * that queue each time before they look.
 */
#include "platform/ui/ScriptedAlertPresenter.h"
#include "screens/create/CreateScreenTest.h"
#include "screens/create/CreateWithImagesView.h"
#include "screens/create/PromptTextView.h"
#include "store/LocalDataManager.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The create screen's own work: Create from the keyboard, an edit screen that hands its result
// back or closes with Escape, a failed generation, and the toast for a saved result.
class tst_CreateStyleViewController : public QObject, private CreateScreenTest
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void ctrlEnterCreatesOnceThereIsAPrompt();
    void escapeClosesTheEditScreenAndNothingOnTheRoot();
    void createInEditModeHandsResultBackWithItsParameters();
    void generationFailureShowsErrorAlert();
    void savedResultShowsTheToastOnce();
};

void tst_CreateStyleViewController::ctrlEnterCreatesOnceThereIsAPrompt()
{
    CreateStyleViewController *screen = showRootScreen();
    runMainQueue();
    auto *field = screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    field->setFocus(Qt::MouseFocusReason);
    // Without a prompt nothing is created: Create would have put the prompt into the history.
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    runMainQueue();
    // The history has to be absent altogether here, which shows that the key press did not get as
    // far as storing a prompt.
    QVERIFY(!LocalDataManager::shared().getPromptHistory());
    QVERIFY(!screen->presentedViewController());

    QTest::keyClicks(field, QStringLiteral("a paper lantern"));
    m_server->enqueue(QStringLiteral("/generate/v2/prompt"), ScriptedReply::json(CreateScreenReplies::generation));
    // The first attempt used the main Return key; this one uses Enter on the keypad, which Qt
    // reports as another key with its own modifier. Both have to be handled.
    QTest::keyClick(field, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QTRY_VERIFY((runMainQueue(), screen->presentedViewController() != nullptr));
    // "a paper lantern" is 15 characters long, so the comparison covers the prompt as typed and
    // leaves open what may follow it in the request.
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
    // A guarded pointer, since the editor may be deleted once Escape has closed it. The root
    // screen is fetched from it beforehand for the same reason.
    QPointer<CreateStyleViewController> editor = presentEditScreen(data, &receiver);
    auto *root = qobject_cast<CreateStyleViewController *>(editor->presentingViewController());
    QVERIFY(root);
    auto *field = editor->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    QTRY_VERIFY(field->hasFocus());

    QTest::keyClick(field, Qt::Key_Escape);
    QTRY_VERIFY((runMainQueue(), !root->presentedViewController()));
    // Closing with Escape is a cancel: the receiver must not be called.
    QVERIFY(!receiver.received);

    QWidget *focus = QApplication::focusWidget();
    // After the editor has gone no widget may have the focus, and then the key is sent to the
    // window instead.
    QTest::keyClick(focus ? focus : m_fixture->window(), Qt::Key_Escape);
    runMainQueue();
    QCOMPARE(m_fixture->window()->rootViewController()->topMostViewController(), root);
}

// Opens the editor with chosen parameters and follows them to three places: the editor's own
// controls, the form parts sent to the server, and the data handed back to the receiver.
void tst_CreateStyleViewController::createInEditModeHandsResultBackWithItsParameters()
{
    StabilityAiData data;
    data.prompt = QStringLiteral("a red fox");
    data.seed = 1234;
    data.samplingEngine = AIArtDataModel::SamplerEngine::k_euler;
    data.numberOfImages = 8;
    EditResultReceiver receiver;
    CreateStyleViewController *editor = presentEditScreen(data, &receiver);
    // Remembers whether the editor still exists, for the last check, where the plain pointer could
    // be dangling.
    QPointer<CreateStyleViewController> alive(editor);

    QCOMPARE(editor->createWithImagesView()->createButton->text(), QStringLiteral("Recreate"));
    QCOMPARE(editor->createWithImagesView()->imagesButton->text(), QStringLiteral("8 images"));
    QCOMPARE(editor->findChild<PromptTextView *>(QStringLiteral("prompTextView"))->promptText(),
        QStringLiteral("a red fox"));

    m_server->enqueue(QStringLiteral("/generate/v2/prompt"), ScriptedReply::json(CreateScreenReplies::generation));
    QTest::mouseClick(editor->createWithImagesView()->createButton, Qt::LeftButton);
    runMainQueue();

    // Replies arrive through the event loop; the screen's own work goes through the main queue.
    QTRY_VERIFY((runMainQueue(), receiver.received));
    const auto requests = m_server->received();
    // The server records every request it gets, so the generation is picked out by its path and
    // not by its position.
    const auto generation = std::find_if(requests.begin(), requests.end(),
        [](const ReceivedRequest &request) { return request.path == QStringLiteral("/generate/v2/prompt"); });
    QVERIFY(generation != requests.end());
    // Form parts carry text, so the numbers are compared as digits and the sampler by its name.
    QCOMPARE(generation->part(QStringLiteral("seed"))->content, QByteArray("1234"));
    QCOMPARE(generation->part(QStringLiteral("sampler"))->content, QByteArray("k_euler"));
    QCOMPARE(generation->part(QStringLiteral("samples"))->content, QByteArray("8"));

    QCOMPARE(receiver.stabilityAIData.seed, 1234);
    QCOMPARE(receiver.stabilityAIData.prompt, std::optional<QString>(QStringLiteral("a red fox")));
    QCOMPARE(receiver.reply.images->size(), 2);
    QCOMPARE(receiver.style.name, QStringLiteral("None"));
    QCOMPARE(Helper::shared().imageCreationCountPerAppSession, 1);
    const auto history = LocalDataManager::shared().getPromptHistory();
    // The optional is tested before its list is read, and the list before first() is called, which
    // needs at least one entry.
    QVERIFY(history && !history->isEmpty());
    QCOMPARE(history->first().prompt, QStringLiteral("a red fox"));
    // Closed can mean deleted or merely no longer presented; either one ends the wait.
    QTRY_VERIFY((runMainQueue(), alive.isNull() || !alive->presentingViewController()));
}

void tst_CreateStyleViewController::generationFailureShowsErrorAlert()
{
    CreateStyleViewController *screen = showRootScreen();
    screen->applyPromptText(QStringLiteral("a castle"));
    // The network is switched off after the screen has been shown, so the failure concerns the
    // generation and not the loading of the screen.
    APIManager::shared().setReachability(std::make_shared<FixedReachability>(false));

    screen->createStyleAction();
    QTRY_VERIFY((runMainQueue(), !m_fixture->alerts().presented().isEmpty()));

    const AlertRequest alert = m_fixture->alerts().lastPresented();
    QCOMPARE(alert.title, QStringLiteral("Error"));
    QCOMPARE(alert.message, QStringLiteral("Internet is not available, Please try again."));
    QCOMPARE(ScriptedAlertPresenter::buttonTitles(alert), QStringList {QStringLiteral("ok")});
    // The prompt survives the failure, so the user can try again without typing it anew.
    QCOMPARE(screen->aiArtGeneratorVM->promtText, QStringLiteral("a castle"));
    // Reachability is set on a shared object, so the connected state is put back here.
    APIManager::shared().setReachability(std::make_shared<FixedReachability>(true));
}

void tst_CreateStyleViewController::savedResultShowsTheToastOnce()
{
    CreateStyleViewController *screen = showRootScreen();
    // Counts the matching labels instead of looking for one, so that a toast shown twice would be
    // noticed.
    const auto toasts = [screen] {
        int count = 0;
        for (QLabel *label : screen->findChildren<QLabel *>(QStringLiteral("toast")))
            count += label->text() == QStringLiteral(" Your art is here ");
        return count;
    };
    // Covers the screen with an empty one and uncovers it again, both without animation. Coming
    // back into view is the moment at which the toast is due.
    const auto coverAndUncover = [this, screen] {
        screen->present(new ViewController, false);
        runMainQueue();
        screen->dismiss(false);
        runMainQueue();
    };

    screen->setArtSavedPopup(true);
    coverAndUncover();
    QCOMPARE(toasts(), 1);
    // Showing the toast uses up the flag, which is why the second uncovering at the end brings no
    // new one.
    QVERIFY(!screen->artSavedPopup);

    // Six seconds go past the 2 + 3 = 5 seconds of the toast's life.
    m_fixture->queue().advance(6.0); // the toast stays 2 s and fades over 3 s
    QTRY_COMPARE(toasts(), 0);
    coverAndUncover();
    QCOMPARE(toasts(), 0);
}

QTEST_MAIN(tst_CreateStyleViewController)
#include "tst_CreateStyleViewController.moc"
