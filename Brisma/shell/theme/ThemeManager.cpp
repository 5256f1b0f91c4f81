#include "shell/theme/ThemeManager.h"

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/theme/ThemePalette.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"

#include <QApplication>

Theme ThemeManager::currentTheme()
{
    const auto stored = Helper::integerForKey(PreferenceKeys::selectedTheme);
    return stored && *stored == 0 ? Theme::dark : Theme::light;
}

UserInterfaceStyle ThemeManager::interfaceStyle(Theme theme)
{
    return theme == Theme::dark ? UserInterfaceStyle::Dark : UserInterfaceStyle::Light;
}

void ThemeManager::applyCurrentTheme(ViewController *screen)
{
    apply(currentTheme(), screen);
}

void ThemeManager::apply(Theme theme, ViewController *screen)
{
    if (!screen)
        return;
    const UserInterfaceStyle style = interfaceStyle(theme);
    screen->setOverrideUserInterfaceStyle(style);
    screen->setPalette(ThemePalette::palette(style, screen->palette()));
    ToolkitColors::setCurrent(ThemePalette::toolkitColors(style));
}

void ThemeManager::applyCurrentThemeToOpenScreens()
{
    const Theme theme = currentTheme();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<Window *>(widget);
        if (!window)
            continue;
        for (ViewController *screen : window->findChildren<ViewController *>()) {
            if (screen->overrideUserInterfaceStyle() != UserInterfaceStyle::Unspecified)
                apply(theme, screen);
        }
    }
}
