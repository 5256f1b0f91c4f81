#pragma once

#include <QColor>
#include <QIcon>

// Line icons of the toolkit's own sheets, drawn so that they match at any scale and colour.
class ToolkitIcons
{
public:
    enum class Glyph { Copy, SaveToFile, OpenExternally, Photo, Camera, Close, Star, StarFilled };

    static QIcon icon(Glyph glyph, const QColor &color, int side = 24);
};
