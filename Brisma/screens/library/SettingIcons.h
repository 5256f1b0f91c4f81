#pragma once

#include "screens/library/SettingType.h"

#include <QColor>
#include <QPixmap>

// The settings rows' icons: a white line glyph on a rounded tile in the row's own colour, and the
// chevron of rows that open something. Drawn in code, sharp at any pixel density.
class SettingIcons
{
public:
    static constexpr int tileSide = 30;

    static QPixmap tile(SettingType type, const QColor &tileColour, qreal devicePixelRatio);
    static QPixmap chevron(const QColor &colour, qreal devicePixelRatio);
};
