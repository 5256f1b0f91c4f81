#pragma once

#include <QString>

class QWidget;

// Says a short status through assistive technology without moving the focus: the outcome of a
// generation, a finished save. Each window keeps one invisible notification; an announcement
// renames it and shows it anew, which a screen reader (Orca) reads once as a notification.
class AccessibleAnnouncer
{
public:
    static void announce(QWidget *inWindow, const QString &message);
    // The window's notification, if it announced anything yet.
    static QWidget *existing(const QWidget *inWindow);
};
