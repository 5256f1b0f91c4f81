/*
 * Puts the window back where it was when last closed. install() restores at once from the stored
 * preference, or falls back to a first geometry on the primary screen; from then on an event
 * filter waits for the window's close event and saves. Both directions go through WindowPlacement,
 * which carries the normal geometry, the maximized flag and the screen's name.
 */
#include "shell/app/WindowPlacementKeeper.h"

#include "platform/PreferencesStore.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

const QString WindowPlacementKeeper::preferenceKey = QStringLiteral("desktopWindowPlacement");

WindowPlacementKeeper *WindowPlacementKeeper::install(Window *window, PreferencesStore &store)
{
    auto *keeper = new WindowPlacementKeeper(window, store);
    keeper->restore();
    return keeper;
}

WindowPlacementKeeper::WindowPlacementKeeper(Window *window, PreferencesStore &store)
    : QObject(window)
    , m_window(window)
    , m_store(store)
{
    window->installEventFilter(this);
}

QList<WindowPlacement::Screen> WindowPlacementKeeper::currentScreens()
{
    QList<WindowPlacement::Screen> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append({screen->name(), screen->availableGeometry()});
    return screens;
}

void WindowPlacementKeeper::restore()
{
    const WindowPlacement saved = WindowPlacement::fromMap(m_store.value(preferenceKey).toMap());
    if (const auto geometry = saved.restoredGeometry(currentScreens(), Window::minimumPhoneSize)) {
        // The minimum comes first, because setGeometry() would enlarge a smaller rectangle to the
        // minimum in force. The maximized state comes last, so that leaving it returns to the
        // geometry set here.
        fitMinimumInto(geometry->size());
        m_window->setGeometry(*geometry);
        if (saved.maximized)
            m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect first
        = WindowPlacement::firstGeometry(screen->availableGeometry(), Window::defaultSize, Window::minimumPhoneSize);
    fitMinimumInto(first.size());
    m_window->setGeometry(first);
}

// Width and height are bounded separately, so a low but wide screen lowers only the minimum
// height.
void WindowPlacementKeeper::fitMinimumInto(const QSize &size)
{
    // A screen can be smaller than the phone's minimum, in the points that count: 1280 x 800
    // at 150 % is 853 x 533. The window then may be as small as the screen, or it would reach
    // past its bottom edge.
    m_window->setMinimumSize(Window::minimumPhoneSize.boundedTo(size));
}

WindowPlacement WindowPlacementKeeper::placement() const
{
    WindowPlacement placement;
    if (!m_window)
        return placement;
    // While the window is expanded its geometry() is that of the screen, so the rectangle to go
    // back to is stored instead. Full screen itself is not recorded: such a window returns at its
    // normal size, or maximized if that flag was set too.
    const bool expanded = m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    placement.normalGeometry = expanded && m_window->normalGeometry().isValid() ? m_window->normalGeometry()
                                                                                : m_window->geometry();
    placement.maximized = m_window->windowState() & Qt::WindowMaximized;
    if (const QScreen *screen = m_window->screen())
        placement.screenName = screen->name();
    return placement;
}

void WindowPlacementKeeper::save()
{
    const WindowPlacement now = placement();
    // An invalid placement leaves the one stored earlier untouched.
    if (now.isValid())
        m_store.setValue(preferenceKey, now.toMap());
}

bool WindowPlacementKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only observes: the close event still goes on to the window, which has its
    // geometry and screen at this point.
    if (watched == m_window && event->type() == QEvent::Close)
        save();
    return QObject::eventFilter(watched, event);
}
