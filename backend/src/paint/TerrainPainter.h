#pragma once

#include <vector>

class Canvas;
class Rng;

// The land and water under the sky: mountain ranges, rolling hills, dunes, the sea, a mirror-still
// lake, a flowering foreground and the glowing grid floor of the retro look.
class TerrainPainter
{
public:
    explicit TerrainPainter(Canvas &canvas);

    // Ranges from far to near. `baseY` is where the nearest range ends (the horizon for a
    // backdrop); `fill` makes the nearest range run down to the bottom of the picture.
    void mountains(Rng &rng, double baseY, bool fill);
    void hills(Rng &rng, int layers);
    void dunes(Rng &rng);
    void sea(Rng &rng);
    // Tall breaking waves with curling white crests, in front of the sea.
    void rollingWaves(Rng &rng);
    // Mirrors everything above the horizon into still water below it.
    void lake(Rng &rng);
    void flowers(Rng &rng);
    void gridFloor();

private:
    std::vector<double> ridgeHeights(Rng &rng, double roughness, double amplitude, double base) const;

    Canvas &m_canvas;
};
