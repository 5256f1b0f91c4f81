#pragma once

#include <QColor>
#include <QIcon>

// The small line icons of the create screen, drawn in code so that they follow the theme's
// colours and stay sharp at any scale.
class CreateScreenIcons
{
public:
    enum class Kind {
        images, // two stacked pictures: the number-of-images button
        sparkle, // Create
        history, // a clock: the prompt history
        projects, // a 2 × 2 grid: the projects
        back, // a chevron pointing left
        clear, // a cross in a circle
        random, // a die
        style, // a palette
        modifiers, // a magic wand
    };

    static QIcon icon(Kind kind, const QColor &color, int side = 24);
};
