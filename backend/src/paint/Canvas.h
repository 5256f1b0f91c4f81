#pragma once

#include "paint/Rng.h"
#include "paint/SceneRecipe.h"

#include <QImage>
#include <QPainter>
#include <vector>

// What every scene painter draws with: the picture, a painter on it, the recipe and its own
// stream of random numbers. Lengths are given in units of a 512-pixel picture so that a scene keeps
// its look at every size.
class Canvas
{
public:
    Canvas(QImage &image, const SceneRecipe &recipe)
        : image(image)
        , recipe(recipe)
        , w(image.width())
        , h(image.height())
        , unit(std::min(image.width(), image.height()) / 512.0)
        , horizonY(recipe.horizon * image.height())
    {
    }

    QImage &image;
    const SceneRecipe &recipe;
    const int w;
    const int h;
    const double unit;
    const double horizonY;

    // How many items of a kind to draw: scaled by area and by the detail the steps ask for.
    int count(double per512Square, double detailWeight = 1.0) const
    {
        const double area = double(w) * h / (512.0 * 512.0);
        return std::max(
            1, int(per512Square * area * (1.0 - detailWeight * 0.5 + detailWeight * recipe.detail)));
    }

    // A fractal line (midpoint displacement) of `points` samples in [-1, 1] roughly.
    static std::vector<double> ridge(Rng &rng, int points, double roughness)
    {
        int size = 1;
        while (size < points - 1)
            size *= 2;
        std::vector<double> v(size_t(size) + 1, 0.0);
        v[0] = rng.range(-0.5, 0.5);
        v[size_t(size)] = rng.range(-0.5, 0.5);
        double amplitude = 1.0;
        for (int step = size; step > 1; step /= 2) {
            for (int i = 0; i < size; i += step) {
                const size_t mid = size_t(i + step / 2);
                v[mid] = (v[size_t(i)] + v[size_t(i + step)]) / 2 + rng.range(-amplitude, amplitude);
            }
            amplitude *= roughness;
        }
        v.resize(size_t(points));
        return v;
    }
};
