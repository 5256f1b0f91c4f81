/*
 * Decides between dark and light and pushes the result onto screens and window parts. The stored
 * choice is read afresh for each decision, with the desktop's preference as a stand-by, and the
 * theme becomes an interface style from which palettes and toolkit colours are built.
 */
#include "shell/theme/ThemeManager.h"

#include "platform/ui/InterfaceStyleProperty.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/theme/ThemePalette.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"

#include <QApplication>
#include <QMenuBar>

namespace {

DesktopColorScheme::Preference s_desktopPreference = DesktopColorScheme::Preference::none;

} // namespace

Theme ThemeManager::currentTheme()
{
    const QVariant stored = Helper::valueForKey(PreferenceKeys::selectedTheme);
    if (!stored.isValid())
        return s_desktopPreference == DesktopColorScheme::Preference::light ? Theme::light : Theme::dark;
    const auto number = Helper::integerForKey(PreferenceKeys::selectedTheme);
    // A stored value that yields no integer counts as light, whereas a missing one follows the
    // desktop.
    return number && *number == 0 ? Theme::dark : Theme::light;
}

void ThemeManager::setDesktopPreference(DesktopColorScheme::Preference preference)
{
    // Open screens are not updated here, so this has to be set before a theme is first applied for
    // it to show.
    s_desktopPreference = preference;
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
    // Not tied to the screen: the latest call to apply() sets these colours.
    ToolkitColors::setCurrent(ThemePalette::toolkitColors(style));
}

void ThemeManager::applyCurrentThemeToChrome(QWidget *chrome)
{
    // Stored as an int because AppColor::styleOf() reads the property back as one.
    if (chrome)
        chrome->setProperty(interfaceStyleProperty, int(interfaceStyle(currentTheme())));
}

void ThemeManager::applyCurrentThemeToOpenScreens()
{
    const Theme theme = currentTheme();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<Window *>(widget);
        if (!window)
            continue;
        if (window->menuBar())
            applyCurrentThemeToChrome(window->menuBar());
        for (ViewController *screen : window->findChildren<ViewController *>()) {
            // Applying to a screen with no override would give it one, and it would stop following
            // its host.
            if (screen->overrideUserInterfaceStyle() != UserInterfaceStyle::Unspecified)
                apply(theme, screen);
        }
    }
}
