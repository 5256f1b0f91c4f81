#include "platform/ui/AlertController.h"
#include "platform/ui/ScriptedAlertPresenter.h"
#include "platform/ui/WidgetAlertPresenter.h"
#include "platform/ui/Window.h"
#include "support/ScreenFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

AlertRequest noAccessRequest(QStringList *ran)
{
    return {QString(), QStringLiteral("App does not have access to your photos."),
        {{QStringLiteral("Cancel"), AlertAction::Style::Cancel,
             [ran] { ran->append(QStringLiteral("Cancel")); }},
            {QStringLiteral("Settings"), AlertAction::Style::Destructive,
                [ran] { ran->append(QStringLiteral("Settings")); }}}};
}

} // namespace

class TestAlerts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void scriptedAnswerRunsTheHandlerLaterOnTheMainQueue();
    void scriptedAnswerWithAnUnknownButtonLeavesTheAlertOpen();
    void widgetAlertNeedsAScreenToPresentFrom();
    void widgetAlertShowsTitleMessageAndButtons();
    void answeringTheWidgetAlert_data();
    void answeringTheWidgetAlert();
    void buttonsStackWithCancelLastWhenMoreThanTwo();
    void actionSheetTapBesideTheCardsCancels();

private:
    std::unique_ptr<ScreenFixture> m_fixture;
};

void TestAlerts::init()
{
    m_fixture = std::make_unique<ScreenFixture>();
    QVERIFY(m_fixture->isValid());
}

void TestAlerts::cleanup()
{
    m_fixture.reset();
}

void TestAlerts::scriptedAnswerRunsTheHandlerLaterOnTheMainQueue()
{
    ScriptedAlertPresenter alerts;
    QSignalSpy spy(&alerts, &ScriptedAlertPresenter::alertPresented);
    QStringList ran;
    alerts.answerNextWith(QStringLiteral("Settings"));
    alerts.present(noAccessRequest(&ran));

    QCOMPARE(spy.count(), 1);
    QVERIFY2(ran.isEmpty(), "the answer never comes inside present");
    QCOMPARE(alerts.openCount(), 1);
    m_fixture->queue().runDue();
    QCOMPARE(ran, QStringList {"Settings"});
    QCOMPARE(alerts.openCount(), 0);
    QCOMPARE(
        ScriptedAlertPresenter::buttonTitles(alerts.lastPresented()), (QStringList {"Cancel", "Settings"}));

    // Without a scripted answer the alert waits for one.
    alerts.present(noAccessRequest(&ran));
    m_fixture->queue().runDue();
    QCOMPARE(ran.size(), 1);
    QVERIFY(alerts.answer(QStringLiteral("Cancel")));
    QCOMPARE(ran, (QStringList {"Settings", "Cancel"}));
    QVERIFY2(!alerts.answer(QStringLiteral("Cancel")), "nothing is open any more");
}

void TestAlerts::scriptedAnswerWithAnUnknownButtonLeavesTheAlertOpen()
{
    ScriptedAlertPresenter alerts;
    QStringList ran;
    alerts.answerNextWith(QStringLiteral("OK"));
    alerts.present(noAccessRequest(&ran));
    QTest::ignoreMessage(QtWarningMsg, "ScriptedAlertPresenter: the alert has no button \"OK\"");
    m_fixture->queue().runDue();
    QVERIFY(ran.isEmpty());
    QCOMPARE(alerts.openCount(), 1);
}

void TestAlerts::widgetAlertNeedsAScreenToPresentFrom()
{
    WidgetAlertPresenter presenter;
    QStringList ran;
    presenter.present(noAccessRequest(&ran)); // no window at all
    Window window;
    window.makeKeyAndVisible();
    presenter.present(noAccessRequest(&ran)); // a window without a screen
    QVERIFY(window.layers().isEmpty());
    QVERIFY(ran.isEmpty());
}

void TestAlerts::widgetAlertShowsTitleMessageAndButtons()
{
    m_fixture->show(new ViewController);
    WidgetAlertPresenter().present(
        {QStringLiteral("Error"), QStringLiteral("Internet is not available, Please try again."),
            {{QStringLiteral("ok"), AlertAction::Style::Default, {}}}});

    auto *alert = qobject_cast<AlertController *>(Window::topMostViewController());
    QVERIFY(alert);
    QCOMPARE(alert->findChild<QLabel *>(QStringLiteral("alertTitle"))->text(), QStringLiteral("Error"));
    QCOMPARE(alert->findChild<QLabel *>(QStringLiteral("alertMessage"))->text(),
        QStringLiteral("Internet is not available, Please try again."));
    auto *card = alert->findChild<QWidget *>(QStringLiteral("alertCard"));
    QCOMPARE(card->width(), AlertController::alertWidth);
    QCOMPARE(card->geometry().center().x(), alert->rect().center().x());
    QVERIFY(alert->buttonForAction(QStringLiteral("ok"))->isVisible());
}

void TestAlerts::answeringTheWidgetAlert_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("ran");

    QTest::newRow("tap the destructive button") << "tap Settings" << QStringList {"Settings"};
    QTest::newRow("tap cancel") << "tap Cancel" << QStringList {"Cancel"};
    QTest::newRow("escape is cancel") << "escape" << QStringList {"Cancel"};
    QTest::newRow("return without a preferred button does nothing") << "return" << QStringList {};
    QTest::newRow("a tap beside an alert does nothing") << "beside" << QStringList {};
}

void TestAlerts::answeringTheWidgetAlert()
{
    QFETCH(QString, how);
    QFETCH(QStringList, ran);

    ViewController *root = m_fixture->show(new ViewController);
    QStringList handled;
    WidgetAlertPresenter().present(noAccessRequest(&handled));
    auto *alert = qobject_cast<AlertController *>(root->presentedViewController());
    QVERIFY(alert);

    // Two buttons sit side by side, cancel on the left.
    QVERIFY(alert->buttonForAction(QStringLiteral("Cancel"))->x()
        < alert->buttonForAction(QStringLiteral("Settings"))->x());

    if (how.startsWith(QLatin1String("tap ")))
        QTest::mouseClick(alert->buttonForAction(how.mid(4)), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(alert, Qt::Key_Escape);
    else if (how == QLatin1String("return"))
        QTest::keyClick(alert, Qt::Key_Return);
    else
        QTest::mouseClick(alert, Qt::LeftButton, {}, QPoint(5, 5));

    QCOMPARE(handled, ran);
    QCOMPARE(root->presentedViewController() == nullptr, !ran.isEmpty());
}

void TestAlerts::buttonsStackWithCancelLastWhenMoreThanTwo()
{
    ViewController *root = m_fixture->show(new ViewController);
    auto *alert = new AlertController(QStringLiteral("Discard draft?"), QString());
    alert->addAction({QStringLiteral("Cancel"), AlertAction::Style::Cancel, {}});
    alert->addAction({QStringLiteral("Delete Draft"), AlertAction::Style::Destructive, {}});
    alert->addAction({QStringLiteral("Save Draft"), AlertAction::Style::Default, {}});
    root->present(alert, false);

    const int deleteY = alert->buttonForAction(QStringLiteral("Delete Draft"))->y();
    const int saveY = alert->buttonForAction(QStringLiteral("Save Draft"))->y();
    const int cancelY = alert->buttonForAction(QStringLiteral("Cancel"))->y();
    QVERIFY(deleteY < saveY);
    QVERIFY(saveY < cancelY);
    QVERIFY(!alert->tapAction(QStringLiteral("Keep")));
}

void TestAlerts::actionSheetTapBesideTheCardsCancels()
{
    ViewController *root = m_fixture->show(new ViewController);
    QStringList handled;
    auto *sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    sheet->addAction({QStringLiteral("Save Draft"), AlertAction::Style::Default, [&] { handled << "Save"; }});
    sheet->addAction({QStringLiteral("Cancel"), AlertAction::Style::Cancel, [&] { handled << "Cancel"; }});
    root->present(sheet, false);

    auto *cancelCard = sheet->findChild<QWidget *>(QStringLiteral("alertCancelCard"));
    QVERIFY(cancelCard);
    QCOMPARE(cancelCard->geometry().bottom(), sheet->height() - 1 - 8);
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(handled, QStringList {"Cancel"});
}

QTEST_MAIN(TestAlerts)
#include "tst_Alerts.moc"
