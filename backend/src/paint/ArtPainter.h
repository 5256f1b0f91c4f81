#pragma once

#include "paint/PaintSpec.h"

#include <QImage>

// The procedural painter: turns one spec into one picture of exactly the requested size. The
// prompt's words choose palette, light, weather, landscape, motifs and look; the seed decides all
// the rest; steps add detail; the guidance scale raises contrast and saturation; a starting image
// becomes the base composition. The same spec always gives the same pixels.
class ArtPainter
{
public:
    static QImage paint(const PaintSpec &spec);
};
