#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The desktop's notification service, as far as the application uses it, on the session bus
// (a private one: PrivateSessionBus). It keeps what it was asked to show and clicks on request.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    ~FakeNotifications() override
    {
        if (!m_registered)
            return;
        bus().unregisterService(serviceName());
        QDBusConnection::disconnectFromBus(connectionName());
    }

    // Takes the service's name on the session bus; false when that failed.
    bool registerOnSessionBus()
    {
        QDBusConnection service = bus();
        m_registered = service.isConnected()
            && service.registerObject(objectPath(), this, QDBusConnection::ExportScriptableSlots)
            && service.registerService(serviceName());
        return m_registered;
    }

    // What the desktop sends when the user picks `action` ("default": a click) on notification `id`.
    bool invoke(uint id, const QString &action)
    {
        QDBusMessage signal
            = QDBusMessage::createSignal(objectPath(), serviceName(), QStringLiteral("ActionInvoked"));
        signal << id << action;
        return bus().send(signal);
    }

    QStringList summaries;
    QStringList actions;
    QVariantMap hints;
    // The notification each one was to replace, 0 for a new one.
    QList<uint> replaced;

public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString &, uint replacesId, const QString &, const QString &summary,
        const QString &, const QStringList &actionList, const QVariantMap &hintMap, int)
    {
        summaries.append(summary);
        replaced.append(replacesId);
        actions = actionList;
        hints = hintMap;
        return replacesId != 0 ? replacesId : 41 + uint(summaries.size());
    }

private:
    static QString serviceName() { return QStringLiteral("org.freedesktop.Notifications"); }
    static QString objectPath() { return QStringLiteral("/org/freedesktop/Notifications"); }
    static QString connectionName() { return QStringLiteral("notifications"); }
    static QDBusConnection bus()
    {
        return QDBusConnection::connectToBus(
            QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), connectionName());
    }

    bool m_registered = false;
};
