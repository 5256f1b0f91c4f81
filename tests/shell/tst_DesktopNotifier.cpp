#include "shell/app/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// The desktop's notification service, as far as the application uses it, on a private bus.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList summaries;
    QStringList actions;
    QVariantMap hints;

public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &,
        const QStringList &actionList, const QVariantMap &hintMap, int)
    {
        summaries.append(summary);
        actions = actionList;
        hints = hintMap;
        return 41 + uint(summaries.size());
    }
};

} // namespace

// A result that arrives while the window is in the background is told to the desktop, and a click
// on the notification (its default action) asks for the window.
class tst_DesktopNotifier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aClickOnTheNotificationAsksForTheWindow();
    void withoutAServiceNothingFails();

private:
    QProcess m_bus;
};

void tst_DesktopNotifier::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed");
    m_bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QVERIFY(m_bus.waitForStarted());
    QVERIFY(m_bus.waitForReadyRead(10000));
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // Before anything connects to "the" session bus: this one is it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void tst_DesktopNotifier::cleanupTestCase()
{
    m_bus.kill();
    m_bus.waitForFinished();
}

void tst_DesktopNotifier::withoutAServiceNothingFails()
{
    DesktopNotifier notifier;
    QSignalSpy sent(&notifier, &DesktopNotifier::sent);
    notifier.notify(QStringLiteral("Your pictures are ready"), QStringLiteral("body"));
    QTest::qWait(300);
    QCOMPARE(sent.size(), 0);
    QCOMPARE(notifier.lastId(), 0u);
}

void tst_DesktopNotifier::aClickOnTheNotificationAsksForTheWindow()
{
    QDBusConnection service = QDBusConnection::connectToBus(
        QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), QStringLiteral("notifications"));
    QVERIFY(service.isConnected());
    FakeNotifications notifications;
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
        QDBusConnection::ExportScriptableSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

    DesktopNotifier notifier;
    QSignalSpy sent(&notifier, &DesktopNotifier::sent);
    QSignalSpy activated(&notifier, &DesktopNotifier::activated);
    notifier.notify(QStringLiteral("Your pictures are ready"), QStringLiteral("body"));
    QTRY_COMPARE(sent.size(), 1);
    QCOMPARE(notifications.summaries, QStringList {QStringLiteral("Your pictures are ready")});
    QVERIFY(notifications.actions.contains(QStringLiteral("default")));
    QCOMPARE(notifications.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("ai.tolvane.Tolvane"));
    const uint id = notifier.lastId();
    QVERIFY(id != 0);

    const auto invoke = [&](uint which, const QString &action) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        signal << which << action;
        QVERIFY(service.send(signal));
    };
    // Another application's notification, or another action: not ours to answer.
    invoke(id + 100, QStringLiteral("default"));
    invoke(id, QStringLiteral("dismiss"));
    QTest::qWait(200);
    QCOMPARE(activated.size(), 0);
    invoke(id, QStringLiteral("default"));
    QTRY_COMPARE(activated.size(), 1);

    service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("notifications"));
}

QTEST_MAIN(tst_DesktopNotifier)
#include "tst_DesktopNotifier.moc"
