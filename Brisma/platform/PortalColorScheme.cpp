/*
 * Asks the desktop portal over D-Bus for the colour scheme without blocking, then turns the reply
 * into a preference. The read call returns at once; its answer comes later from the event loop,
 * after fromSetting has unwrapped the value and mapped the number. An error reply ends as none.
 */
#include "platform/PortalColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTimer>

namespace {

// A desktop without a running portal may start one on demand; the application does not wait for
// that beyond its first moments.
constexpr int answerMilliseconds = 1500;

} // namespace

void PortalColorScheme::read(QObject *context, Answer answer)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Without a bus the answer still comes from the event loop, not from inside this call, and
        // is dropped if context is gone by then.
        QTimer::singleShot(0, context, [answer] { answer(Preference::none); });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("org.freedesktop.portal.Settings"),
        QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, answerMilliseconds), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, answer] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        answer(reply.isError() ? Preference::none : fromSetting(reply.value().variant()));
    });
}

DesktopColorScheme::Preference PortalColorScheme::fromSetting(const QVariant &value)
{
    // Read wraps the value in one more variant than the setting itself.
    QVariant setting = value;
    // A value holding QDBusVariant(1) takes one turn and leaves 1, which is dark; a bare 1 takes
    // none.
    while (setting.canConvert<QDBusVariant>() && setting.metaType() == QMetaType::fromType<QDBusVariant>())
        setting = setting.value<QDBusVariant>().variant();
    bool number = false;
    const uint scheme = setting.toUInt(&number);
    if (!number)
        return Preference::none;
    switch (scheme) {
    case 1:
        return Preference::dark;
    case 2:
        return Preference::light;
    default:
        return Preference::none;
    }
}
