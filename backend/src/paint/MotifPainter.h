#pragma once

#include <QPointF>

class Canvas;
class Rng;

// The things a prompt can ask to be in the picture: a castle, a lighthouse, a lone tree, balloons,
// birds, a ringed planet, a waterfall, a windmill.
class MotifPainter
{
public:
    explicit MotifPainter(Canvas &canvas);

    void castle(Rng &rng, QPointF foot, double height);
    void lighthouse(Rng &rng, QPointF foot, double height);
    void loneTree(Rng &rng, QPointF foot, double height);
    // A tower mill with its four sails, standing on the ground at `foot`.
    void windmill(Rng &rng, QPointF foot, double height);
    // Hot-air balloons in the sky; `count` named by the prompt draws them larger, 0 leaves how many
    // to the seed. Gives how many it drew.
    int balloons(Rng &rng, int count = 0);
    void birds(Rng &rng);
    // In the sky above `skyBottom` (the horizon, or the bottom of a picture of space).
    void planet(Rng &rng, double skyBottom);
    // Gives the top of the left cliff, where something can stand.
    QPointF waterfall(Rng &rng, double baseY);
    void pyramids(Rng &rng, double baseY);
    // Sailing boats on water between the horizon and the bottom of the picture; `count` named by
    // the prompt brings them nearer and larger, 0 leaves how many to the seed.
    int boats(Rng &rng, double horizonY, int count = 0);
    // A headland rising from the water at one side; gives the top, where something can stand.
    QPointF cliff(Rng &rng, double horizonY);
    // A pool of still water on the land, as an oasis has.
    void pool(Rng &rng, double horizonY);
    // The room around a window the scene is seen through; gives the top of the sill.
    double window(Rng &rng);

private:
    void branch(class QPainter &p, Rng &rng, QPointF from, double angle, double length, double width,
        int depth, bool blossom);

    Canvas &m_canvas;
};
