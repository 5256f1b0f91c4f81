#pragma once

#include "paint/Stand.h"

#include <QColor>
#include <QRectF>

class Canvas;
class Rng;

// Near and indoor settings: a table or counter top, a shelf, a wall, a room or its corner, a stage.
// Painted over the open scene, which shows only through a window where the setting has one.
class RoomPainter
{
public:
    explicit RoomPainter(Canvas &canvas);

    // Whether the setting shows the open scene through a window.
    static bool showsOutdoors(const Canvas &canvas);
    // Paints the setting; gives where the things named stand.
    Stand paint(Rng &rng);
    // A table over what stands under it, drawn after it.
    void tableOver(const Stand &stand);

private:
    QColor lit(const QColor &material) const;
    void wall(Rng &rng, double bottom, bool window);
    void floor(double top);

    Canvas &m_canvas;
};
