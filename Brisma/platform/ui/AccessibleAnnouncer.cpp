/*
 * Speaks a message through one small child widget per top-level window, found again by its object
 * name. Each announcement hides the widget, renames it and shows it, then sends an alert event; a
 * null widget or an empty message does nothing.
 */
#include "platform/ui/AccessibleAnnouncer.h"

#include "platform/ui/AccessibleMarks.h"

#include <QAccessible>
#include <QWidget>

namespace {

const QString announcerName = QStringLiteral("accessibleAnnouncer");

} // namespace

QWidget *AccessibleAnnouncer::existing(const QWidget *inWindow)
{
    if (!inWindow)
        return nullptr;
    return inWindow->window()->findChild<QWidget *>(announcerName, Qt::FindDirectChildrenOnly);
}

void AccessibleAnnouncer::announce(QWidget *inWindow, const QString &message)
{
    if (!inWindow || message.isEmpty())
        return;
    QWidget *window = inWindow->window();
    QWidget *announcer = existing(window);
    if (!announcer) {
        announcer = new QWidget;
        announcer->setObjectName(announcerName);
        // The role is set before the parent and the name, since a mark made after the first
        // interface is asked for has no effect.
        AccessibleMarks::setRole(announcer, QAccessible::Notification);
        announcer->setParent(window);
        announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
        announcer->setFocusPolicy(Qt::NoFocus);
        announcer->setGeometry(0, 0, 1, 1);
    }
    // Showing a widget that is already visible does nothing, so without this a second message
    // would not appear anew.
    announcer->hide();
    announcer->setAccessibleName(message);
    // Shown again, it reaches the screen reader as a notification that appeared; platforms that
    // speak alerts hear the alert as well.
    announcer->show();
    QAccessibleEvent alert(announcer, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
