#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// A session bus of the test's own: a message bus daemon started for the test and made the
// process's session bus, so that nothing the test sends reaches the desktop's. Start it before
// anything connects to the session bus.
class PrivateSessionBus
{
public:
    PrivateSessionBus() = default;
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;
    ~PrivateSessionBus()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    static bool isInstalled() { return !daemon().isEmpty(); }

    // Empty once the bus is up, else what went wrong.
    QString start()
    {
        m_daemon.start(daemon(),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted())
            return QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        if (!m_daemon.waitForReadyRead(10000))
            return QStringLiteral("dbus-daemon gave no address");
        const QByteArray address = m_daemon.readLine().trimmed();
        if (address.isEmpty())
            return QStringLiteral("dbus-daemon gave an empty address");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return {};
    }

private:
    static QString daemon() { return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")); }

    QProcess m_daemon;
};
