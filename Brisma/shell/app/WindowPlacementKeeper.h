#pragma once

#include "platform/ui/WindowPlacement.h"

#include <QObject>
#include <QPointer>

class PreferencesStore;
class Window;

// Opens the window where it was when it last closed, on a screen that still exists and within
// it, or, the first time, at the phone's proportions as large as its screen allows; keeps where
// it is whenever it closes.
class WindowPlacementKeeper : public QObject
{
    Q_OBJECT

public:
    static const QString preferenceKey;

    // Places the window (before it is shown) and keeps its placement from now on.
    static WindowPlacementKeeper *install(Window *window, PreferencesStore &store);
    // The screens as they are now.
    static QList<WindowPlacement::Screen> currentScreens();

    // Where the window is now, as it would be kept.
    WindowPlacement placement() const;
    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowPlacementKeeper(Window *window, PreferencesStore &store);
    void restore();
    void fitMinimumInto(const QSize &size);

    QPointer<Window> m_window;
    PreferencesStore &m_store;
};
