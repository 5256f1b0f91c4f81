/*
 * Stores a light or dark choice on single widgets and answers which style a widget shows. apply
 * records the choice as a dynamic property and sets a matching palette; effective climbs the
 * parents until it meets such a property and falls back to one shared default. Changing that
 * default alters later answers only: it sets no palette and tells no widget.
 */
#include "shell/InterfaceStyleOverride.h"

#include "shell/AppColor.h"

#include <QPalette>
#include <QWidget>

namespace {

constexpr const char *overrideProperty = "brismaInterfaceStyle";

InterfaceStyle &defaultStyle()
{
    static InterfaceStyle style = InterfaceStyle::light;
    return style;
}

// Starts from the palette passed in, so roles not set here keep the colours they had.
QPalette paletteFor(InterfaceStyle style, QPalette palette)
{
    const auto colour = [style](AppColor::Name name) { return AppColor::color(name, style); };
    const QColor background = colour(AppColor::appBackground);
    const QColor text = colour(AppColor::appTextWhiteColor);
    // Active and inactive get the same colours, so a window does not change its look when it loses
    // the focus.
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
    // Disabled widgets keep the normal background, while their texts take the placeholder colour.
    palette.setColor(QPalette::Disabled, QPalette::Window, background);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, colour(AppColor::appTextPlaceholder));
    palette.setColor(QPalette::Disabled, QPalette::Text, colour(AppColor::appTextPlaceholder));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, colour(AppColor::appTextPlaceholder));
    palette.setColor(QPalette::Disabled, QPalette::Button, colour(AppColor::appDarkGray));
    return palette;
}

} // namespace

void InterfaceStyleOverride::apply(QWidget *widget, InterfaceStyle style)
{
    if (!widget)
        return;
    // The property goes first because setPalette sends a palette change event at once, and a
    // handler that asks for the style must already get the new one.
    widget->setProperty(overrideProperty, static_cast<int>(style));
    // Qt skips an unchanged palette, so applying the same style on every appearance costs nothing.
    widget->setPalette(paletteFor(style, widget->palette()));
}

std::optional<InterfaceStyle> InterfaceStyleOverride::of(const QWidget *widget)
{
    if (!widget)
        return std::nullopt;
    const QVariant value = widget->property(overrideProperty);
    // An unset property is invalid, which keeps it apart from light, stored as a valid 0.
    if (!value.isValid())
        return std::nullopt;
    return static_cast<InterfaceStyle>(value.toInt());
}

InterfaceStyle InterfaceStyleOverride::effective(const QWidget *widget)
{
    // The nearest choice wins: a dark panel in a light window makes the panel's children dark.
    // parentWidget also leads from a dialog to its owner, so a dialog without a choice follows
    // that.
    for (const QWidget *current = widget; current; current = current->parentWidget()) {
        if (const auto style = of(current))
            return *style;
    }
    return defaultStyle();
}

InterfaceStyle InterfaceStyleOverride::applicationDefault()
{
    return defaultStyle();
}

void InterfaceStyleOverride::setApplicationDefault(InterfaceStyle style)
{
    defaultStyle() = style;
}
