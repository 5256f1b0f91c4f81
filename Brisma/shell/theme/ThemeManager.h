#pragma once

#include "platform/DesktopColorScheme.h"
#include "platform/ui/UserInterfaceStyle.h"
#include "shell/theme/Theme.h"

class QWidget;
class ViewController;

// The theme the user chose, read from "SelectedTheme" (0 dark; 1 or anything else: light), and
// how a screen takes it on. Until the user chooses, the theme follows what the desktop prefers,
// and is dark when the desktop says nothing.
class ThemeManager
{
public:
    static Theme currentTheme();
    // What the desktop prefers, as read at start; it counts only while nothing is stored.
    static void setDesktopPreference(DesktopColorScheme::Preference preference);
    static UserInterfaceStyle interfaceStyle(Theme theme);

    // Overrides the screen's interface style with the current theme: its named colours, its
    // widgets' palette and the toolkit's alerts and sheets follow.
    static void applyCurrentTheme(ViewController *screen);
    static void apply(Theme theme, ViewController *screen);
    // A part of the window outside every screen (its menu bar) takes the current theme, and takes
    // each later one through applyCurrentThemeToOpenScreens.
    static void applyCurrentThemeToChrome(QWidget *chrome);
    // After the user changes the theme: every open screen that takes the theme takes the new one
    // now (the others follow the screen that hosts or presents them).
    static void applyCurrentThemeToOpenScreens();
};
