#pragma once

#include "platform/ui/UserInterfaceStyle.h"
#include "shell/theme/Theme.h"

class ViewController;

// The theme the user chose, read from "SelectedTheme" (0 dark; 1, anything else or nothing:
// light), and how a screen takes it on.
class ThemeManager
{
public:
    static Theme currentTheme();
    static UserInterfaceStyle interfaceStyle(Theme theme);

    // Overrides the screen's interface style with the current theme: its named colours, its
    // widgets' palette and the toolkit's alerts and sheets follow.
    static void applyCurrentTheme(ViewController *screen);
    static void apply(Theme theme, ViewController *screen);
    // After the user changes the theme: every open screen that takes the theme takes the new one
    // now (the others follow the screen that hosts or presents them).
    static void applyCurrentThemeToOpenScreens();
};
