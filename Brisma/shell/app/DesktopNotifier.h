#pragma once

#include <QObject>

// Desktop notifications through the freedesktop notification service on the session bus. Sending
// never waits for the service; without a bus or a service nothing is shown and nothing fails.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    explicit DesktopNotifier(QObject *parent = nullptr);

    // Shows a notification whose default action (a click on it) sends activated().
    void notify(const QString &summary, const QString &body);
    // The id the service gave the last notification, 0 before it answered.
    uint lastId() const { return m_lastId; }

Q_SIGNALS:
    void activated();
    void sent(uint id);

private Q_SLOTS:
    void actionInvoked(uint id, const QString &action);
    void notificationClosed(uint id, uint reason);

private:
    uint m_lastId = 0;
    bool m_listening = false;
};
