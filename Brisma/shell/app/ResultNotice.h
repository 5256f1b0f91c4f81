#pragma once

#include <QObject>
#include <QPointer>

class DesktopNotifier;
class SaveShareMediaViewController;
class ViewController;
class Window;

// Tells the desktop when a result arrives while the window is in the background: a notification
// that, clicked, brings the window with the result forward. A result arrives as a screen of its
// own, or in place of the one a result screen shows (made again, or from its edited prompt).
class ResultNotice : public QObject
{
    Q_OBJECT

public:
    static ResultNotice *install(Window *window, DesktopNotifier *notifier);

    // Whether a screen presented now is a result the user is not looking at.
    static bool isUnseenResult(const Window *window, ViewController *presented);
    DesktopNotifier *notifier() const { return m_notifier; }

Q_SIGNALS:
    void bringForwardRequested();

private:
    ResultNotice(Window *window, DesktopNotifier *notifier);
    // The result screen a presented screen shows, or null.
    static SaveShareMediaViewController *resultScreenOf(ViewController *presented);
    void screenPresented(ViewController *presented);
    void resultReplaced();
    void announce();

    QPointer<Window> m_window;
    DesktopNotifier *m_notifier;
};
