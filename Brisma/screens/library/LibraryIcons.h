#pragma once

#include <QColor>
#include <QPixmap>

// The small icons of the pickers, the history sheet and the projects screen, drawn in code so
// that they follow the theme's colours and stay sharp at any scale.
class LibraryIcons
{
public:
    enum class Glyph {
        radioSelected, // a filled disc with a tick ("buttton_selected")
        radioNotSelected, // an empty ring ("buttton_not_selected")
        chevronRight, // a category's arrow; turned a quarter for an open category
        settings, // a gear
        close, // a cross
        projectsEmpty, // a stack of pictures, for the empty projects screen
    };

    static QPixmap pixmap(Glyph glyph, const QColor &colour, int side, qreal devicePixelRatio = 2.0);
};
