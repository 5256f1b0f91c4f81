#pragma once

#include <QColor>
#include <QIcon>

// The small line icons of the expert panel, drawn in code so that they follow the theme's colours.
class ExpertPanelIcons
{
public:
    enum class Kind {
        chevronDown, // opens a list or a slider
        addPhoto, // a picture with a plus: no input image yet
    };

    static QIcon icon(Kind kind, const QColor &color, int side = 18);
};
