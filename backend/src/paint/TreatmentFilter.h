#pragma once

#include <QImage>

struct SceneRecipe;
class Rng;

// Renders a painted scene in the look of its treatment: brush strokes for oil, washes for
// watercolour, a coarse palette for pixel art, and so on.
class TreatmentFilter
{
public:
    TreatmentFilter(const SceneRecipe &recipe, Rng &rng);
    void apply(QImage &image);

private:
    void photographic(QImage &image);
    void cinematic(QImage &image);
    void oil(QImage &image, bool impressionist);
    void watercolour(QImage &image);
    void pixelArt(QImage &image);
    void neon(QImage &image);
    void sketch(QImage &image);
    void ink(QImage &image);
    void lowPoly(QImage &image);
    void stainedGlass(QImage &image);
    void popArt(QImage &image);
    void synthwave(QImage &image);
    void pastel(QImage &image);
    void mosaic(QImage &image);
    void fantasy(QImage &image);
    void anime(QImage &image);
    void noir(QImage &image);

    // Scales the pieces of the looks made of pieces (panes, tiles, facets).
    double subjectScale() const;
    void bloom(QImage &image, int threshold, double radius, double amount);
    void paperTexture(QImage &image, double strength);
    void outline(QImage &image, int threshold, QRgb ink, double strength);

    const SceneRecipe &m_recipe;
    Rng &m_rng;
    double m_unit = 1.0;
};
