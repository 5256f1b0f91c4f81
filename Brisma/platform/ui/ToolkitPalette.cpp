/*
 * Maps the toolkit's colours onto Qt's palette roles. The active and inactive groups get the same
 * colours, so a window keeps its look when it loses focus, and the disabled group then gets its
 * own dimmer text. The result depends only on the colours passed in, so a palette made earlier
 * does not follow a later theme change.
 */
#include "platform/ui/ToolkitPalette.h"

QPalette ToolkitPalette::make(const ToolkitColors &colors)
{
    QPalette result;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        result.setColor(group, QPalette::Window, colors.surface);
        result.setColor(group, QPalette::WindowText, colors.textPrimary);
        result.setColor(group, QPalette::Base, colors.screenBackground);
        result.setColor(group, QPalette::AlternateBase, colors.elevatedSurface);
        result.setColor(group, QPalette::Text, colors.textPrimary);
        result.setColor(group, QPalette::PlaceholderText, colors.textSecondary);
        result.setColor(group, QPalette::Button, colors.elevatedSurface);
        result.setColor(group, QPalette::ButtonText, colors.textPrimary);
        result.setColor(group, QPalette::Highlight, colors.accent);
        // Fixed white, as is the shadow's black below: neither follows the colours passed in, so
        // an accent has to be dark enough for white text.
        result.setColor(group, QPalette::HighlightedText, Qt::white);
        result.setColor(group, QPalette::Link, colors.accent);
        result.setColor(group, QPalette::ToolTipBase, colors.elevatedSurface);
        result.setColor(group, QPalette::ToolTipText, colors.textPrimary);
        // Light to Dark are the shades widget styles use for bevels and frames.
        result.setColor(group, QPalette::Light, colors.pressedSurface);
        result.setColor(group, QPalette::Midlight, colors.pressedSurface);
        result.setColor(group, QPalette::Mid, colors.separator);
        result.setColor(group, QPalette::Dark, colors.windowBackground);
        result.setColor(group, QPalette::Shadow, QColor(0, 0, 0, 120));
    }
    result.setColor(QPalette::Disabled, QPalette::Window, colors.surface);
    result.setColor(QPalette::Disabled, QPalette::Base, colors.screenBackground);
    result.setColor(QPalette::Disabled, QPalette::Button, colors.elevatedSurface);
    // The secondary colour on unchanged backgrounds is what marks a control as disabled.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        result.setColor(QPalette::Disabled, role, colors.textSecondary);
    return result;
}
