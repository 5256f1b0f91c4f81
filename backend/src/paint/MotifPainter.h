#pragma once

#include <QPointF>

class Canvas;
class Rng;

// The things a prompt can ask to be in the picture: a castle, a lighthouse, a lone tree, balloons,
// birds, a ringed planet, a waterfall.
class MotifPainter
{
public:
    explicit MotifPainter(Canvas &canvas);

    void castle(Rng &rng, QPointF foot, double height);
    void lighthouse(Rng &rng, QPointF foot, double height);
    void loneTree(Rng &rng, QPointF foot, double height);
    void balloons(Rng &rng);
    void birds(Rng &rng);
    // In the sky above `skyBottom` (the horizon, or the bottom of a picture of space).
    void planet(Rng &rng, double skyBottom);
    // Gives the top of the left cliff, where something can stand.
    QPointF waterfall(Rng &rng, double baseY);
    void pyramids(Rng &rng, double baseY);
    // Sailing boats on water between the horizon and the bottom of the picture.
    void boats(Rng &rng, double horizonY);

private:
    void branch(class QPainter &p, Rng &rng, QPointF from, double angle, double length, double width,
        int depth, bool blossom);

    Canvas &m_canvas;
};
