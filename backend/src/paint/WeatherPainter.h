#pragma once

class Canvas;
class Rng;

// Fog banks, rain and falling snow laid over the finished scene.
class WeatherPainter
{
public:
    explicit WeatherPainter(Canvas &canvas);
    void paint(Rng &rng);

private:
    void fog(Rng &rng);
    void rain(Rng &rng);
    void snow(Rng &rng);

    Canvas &m_canvas;
};
