#pragma once

#include "platform/ui/ToolkitColors.h"

#include <QPalette>

// The toolkit's colours as a palette, for the desktop's own widgets shown by the application
// (file dialogs), so that they open in the application's theme.
class ToolkitPalette
{
public:
    static QPalette make(const ToolkitColors &colors);
};
