#pragma once

class Canvas;
class Rng;

// A skyline: hazy towers at the back, detailed towers with lit windows in front, and a street
// that mirrors the lights when it is wet or night.
class CityPainter
{
public:
    explicit CityPainter(Canvas &canvas);
    void paint(Rng &rng);

private:
    void skyline(Rng &rng, double baseY, double maxHeight, double depth);
    void street(Rng &rng);

    Canvas &m_canvas;
};
