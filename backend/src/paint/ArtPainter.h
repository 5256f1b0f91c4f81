#pragma once

#include "paint/PaintJob.h"

#include <QImage>

// The procedural painter: turns one job into one picture of exactly the requested size. The
// prompt's words choose palette, light, weather, landscape, motifs and look; the seed decides all
// the rest; steps add detail; the guidance scale raises contrast and saturation; a starting image
// becomes the base composition. The same job always gives the same pixels. The picture's text
// "subjects" names the things drawn, comma-separated, in the order drawn.
class ArtPainter
{
public:
    static QImage paint(const PaintJob &job);
};
