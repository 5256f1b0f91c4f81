/*
 * Runs the notifier against a private session bus, so that nothing reaches the real desktop. The
 * bus is started once for all cases. One case registers a fake notification service and follows a
 * message out and a click back in, the other calls the notifier with no service registered and
 * expects it to stay quiet.
 */
#include "shell/app/DesktopNotifier.h"
#include "support/FakeNotifications.h"
#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

// A result that arrives while the window is in the background is told to the desktop, and a click
// on the notification (its default action) asks for the window.
class tst_DesktopNotifier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void aClickOnTheNotificationAsksForTheWindow();
    void withoutAServiceNothingFails();

private:
    PrivateSessionBus m_bus;
};

void tst_DesktopNotifier::initTestCase()
{
    // Skipping here skips every case, since none can run without the bus.
    if (!PrivateSessionBus::isInstalled())
        QSKIP("dbus-daemon is not installed");
    // The bus has to be up before the first use of sessionBus(), because Qt opens that connection
    // once and then keeps sharing it.
    const QString failure = m_bus.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void tst_DesktopNotifier::withoutAServiceNothingFails()
{
    DesktopNotifier notifier;
    QSignalSpy sent(&notifier, &DesktopNotifier::sent);
    notifier.notify(QStringLiteral("Your pictures are ready"), QStringLiteral("body"));
    // Nothing signals that a message was not sent, so the test gives a late signal time to show up
    // before it counts.
    QTest::qWait(300);
    QCOMPARE(sent.size(), 0);
    QCOMPARE(notifier.lastId(), 0u);
}

void tst_DesktopNotifier::aClickOnTheNotificationAsksForTheWindow()
{
    FakeNotifications notifications;
    QVERIFY(notifications.registerOnSessionBus());

    DesktopNotifier notifier;
    QSignalSpy sent(&notifier, &DesktopNotifier::sent);
    QSignalSpy activated(&notifier, &DesktopNotifier::activated);
    notifier.notify(QStringLiteral("Your pictures are ready"), QStringLiteral("body"));
    QTRY_COMPARE(sent.size(), 1);
    QCOMPARE(notifications.summaries, QStringList {QStringLiteral("Your pictures are ready")});
    QVERIFY(notifications.actions.contains(QStringLiteral("default")));
    QCOMPARE(notifications.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("ai.tolvane.Tolvane"));
    // Read only after sent has fired, as the id comes with the service's answer; 0 stands for no
    // notification, as the case above expects.
    const uint id = notifier.lastId();
    QVERIFY(id != 0);

    // Another application's notification, or another action: not ours to answer.
    QVERIFY(notifications.invoke(id + 100, QStringLiteral("default")));
    QVERIFY(notifications.invoke(id, QStringLiteral("dismiss")));
    // A wrong activation would arrive through the bus a little later, so the count is taken after
    // a pause.
    QTest::qWait(200);
    QCOMPARE(activated.size(), 0);
    QVERIFY(notifications.invoke(id, QStringLiteral("default")));
    QTRY_COMPARE(activated.size(), 1);
}

QTEST_MAIN(tst_DesktopNotifier)
#include "tst_DesktopNotifier.moc"
