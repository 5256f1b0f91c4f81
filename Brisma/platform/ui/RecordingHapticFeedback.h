/*
 * Keeps haptic calls in memory so that a test can read them back: impacts and notifications in
 * call order, selection changes only as a count. The order between the three kinds is not kept.
 */
#pragma once

#include "platform/ui/HapticFeedback.h"

#include <QList>

// Test double: remembers every piece of feedback in order.
class RecordingHapticFeedback : public HapticFeedback
{
public:
    void impactOccurred(ImpactStyle style) override { m_impacts.append(style); }
    void selectionChanged() override { ++m_selections; }
    void notificationOccurred(NotificationType type) override { m_notifications.append(type); }

    QList<ImpactStyle> impacts() const { return m_impacts; }
    int selectionCount() const { return m_selections; }
    QList<NotificationType> notifications() const { return m_notifications; }

private:
    QList<ImpactStyle> m_impacts;
    int m_selections = 0;
    QList<NotificationType> m_notifications;
};
