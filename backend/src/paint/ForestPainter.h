#pragma once

class Canvas;
class Rng;

// Rows of trees, from small and misty at the back to large and dark in front.
class ForestPainter
{
public:
    explicit ForestPainter(Canvas &canvas);

    // A full forest: several rows down to the bottom of the picture.
    void forest(Rng &rng);
    // One or two low rows along the horizon (a shore or a valley floor).
    void treeLine(Rng &rng, double baseY);

private:
    void row(Rng &rng, double baseY, double height, double depth, bool groundBelow);

    Canvas &m_canvas;
};
