#pragma once

class Canvas;
class Rng;

// The sky: its gradient, the sun or moon with their glow, stars, aurora, nebulae and clouds.
class SkyPainter
{
public:
    explicit SkyPainter(Canvas &canvas);
    void paint(Rng &rng);

private:
    void gradient();
    void glow();
    void sunOrMoon(Rng &rng);
    void stars(Rng &rng);
    void milkyWay(Rng &rng);
    void nebula(Rng &rng);
    void aurora(Rng &rng);
    void clouds(Rng &rng);
    void synthwaveSun();

    Canvas &m_canvas;
};
