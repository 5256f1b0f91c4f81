#pragma once

#include "shell/theme/FontSize.h"
#include "shell/theme/FontType.h"

#include <QFont>

// A face and a size, as the screens describe their text.
struct Font
{
    FontType type;
    FontSize size;

    // The platform font. An application font that the package lacks stops the application with
    // the missing-font message: that is a packaging fault, not something a user can fix.
    QFont instance() const;
};
