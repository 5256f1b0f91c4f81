#pragma once

#include "platform/ui/ToolkitColors.h"
#include "platform/ui/UserInterfaceStyle.h"

#include <QPalette>

// The named colours of one interface style, turned into what Qt widgets and the toolkit's own
// controls (alerts, sheets, popovers) draw with.
class ThemePalette
{
public:
    static QPalette palette(UserInterfaceStyle style, QPalette base = QPalette());
    static ToolkitColors toolkitColors(UserInterfaceStyle style);
};
