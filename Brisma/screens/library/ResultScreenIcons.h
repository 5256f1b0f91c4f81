#pragma once

#include <QColor>
#include <QIcon>

// Line icons of the result screens and the ideas sheet, drawn in code in the colour asked for.
class ResultScreenIcons
{
public:
    enum class Glyph { back, close, expand, edit, share, save, copy, trash, check };

    static QIcon icon(Glyph glyph, const QColor &colour, int size = 24);
};
