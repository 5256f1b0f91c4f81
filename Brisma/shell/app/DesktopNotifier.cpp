/*
 * Sends a notification over the session bus and turns a click on it back into a signal. The id
 * given by the service ties the two halves together: the asynchronous reply to Notify stores it,
 * the next call passes it along, and both incoming signals are matched against it.
 */
#include "shell/app/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString appId = QStringLiteral("ai.tolvane.Tolvane");

} // namespace

DesktopNotifier::DesktopNotifier(QObject *parent)
    : QObject(parent)
{
}

void DesktopNotifier::notify(const QString &summary, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the first Notify goes out, so that even a quick click finds the slot
    // connected.
    if (!m_listening) {
        bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
            SLOT(actionInvoked(uint, QString)));
        bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
            SLOT(notificationClosed(uint, uint)));
        m_listening = true;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    const QVariantMap hints {{QStringLiteral("desktop-entry"), appId},
        {QStringLiteral("category"), QStringLiteral("transfer.complete")}};
    // A non-zero id replaces that notification in place, 0 asks for a new one. Actions are pairs
    // of key and label, and -1 leaves the expiry to the service.
    call << QStringLiteral("Tolvane.Ai") << m_lastId << appId << summary << body
         << QStringList {QStringLiteral("default"), QStringLiteral("Show")} << hints << qint32(-1);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        const QDBusPendingReply<uint> reply = *finished;
        finished->deleteLater();
        if (reply.isError())
            return;
        m_lastId = reply.value();
        emit sent(m_lastId);
    });
}

void DesktopNotifier::actionInvoked(uint id, const QString &action)
{
    // These signals can also concern notifications of other applications, whose ids must not count
    // as a click here.
    if (id != 0 && id == m_lastId && action == QLatin1String("default"))
        emit activated();
}

void DesktopNotifier::notificationClosed(uint id, uint)
{
    // The next call then sends 0 rather than an id that is gone.
    if (id == m_lastId)
        m_lastId = 0;
}
