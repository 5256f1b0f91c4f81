/*
 * Maps one interface style's named colours onto two targets: a QPalette for Qt widgets and a
 * ToolkitColors record for the toolkit's controls. Both functions look colours up through AppColor
 * for the style passed in and keep no state, so a change of style needs a fresh call and its
 * result handed out again. A few values are literals here, such as white on highlights and
 * tooltips.
 */
#include "shell/theme/ThemePalette.h"

#include "shell/theme/AppColor.h"

QPalette ThemePalette::palette(UserInterfaceStyle style, QPalette palette)
{
    const auto colour = [style](AppColor::Name name) { return AppColor::color(name, style); };
    const QColor background = colour(AppColor::appBackground);
    const QColor text = colour(AppColor::appTextWhiteColor);
    // Active and Inactive get the same colours, so a window does not change its look when it loses
    // focus. Roles not set in this function keep what the caller's palette holds.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, colour(AppColor::txtViewBgColor));
        palette.setColor(group, QPalette::AlternateBase, colour(AppColor::appGrayBackground));
        palette.setColor(group, QPalette::Text, colour(AppColor::txtViewTitleColor));
        palette.setColor(group, QPalette::PlaceholderText, colour(AppColor::appTextPlaceholder));
        palette.setColor(group, QPalette::Button, colour(AppColor::appGrayBackground));
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, colour(AppColor::appBlueColor));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Link, colour(AppColor::appBlueColor));
        palette.setColor(group, QPalette::ToolTipBase, colour(AppColor::startImageBGColor));
        palette.setColor(group, QPalette::ToolTipText, Qt::white);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, background);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, colour(AppColor::appTextPlaceholder));
    palette.setColor(QPalette::Disabled, QPalette::Button, colour(AppColor::appDarkGray));
    return palette;
}

ToolkitColors ThemePalette::toolkitColors(UserInterfaceStyle style)
{
    const auto colour = [style](AppColor::Name name) { return AppColor::color(name, style); };
    ToolkitColors colors;
    colors.windowBackground = colour(AppColor::appBackground);
    colors.screenBackground = colour(AppColor::appBackground);
    colors.surface = colour(AppColor::bottomViewBgColor);
    colors.elevatedSurface = colour(AppColor::appGrayBackground);
    colors.pressedSurface = colour(AppColor::appDarkGray);
    // The line is the named grey at alpha 160 of 255, about 63 % opaque, so the surface beneath
    // shows through.
    QColor separator = colour(AppColor::appGray);
    separator.setAlpha(160);
    colors.separator = separator;
    colors.textPrimary = colour(AppColor::appTextWhiteColor);
    colors.textSecondary = colour(AppColor::appTextGray);
    colors.accent = colour(AppColor::appBlueColor);
    colors.destructive = colour(AppColor::appRed);
    // Black in both styles, only weaker in Light: alpha 70 is about 27 % of 255, alpha 110 about
    // 43 %.
    colors.dimming = style == UserInterfaceStyle::Light ? QColor(0, 0, 0, 70) : QColor(0, 0, 0, 110);
    return colors;
}
