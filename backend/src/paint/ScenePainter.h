#pragma once

#include <QImage>

struct SceneRecipe;
class Rng;

// Paints the scene a recipe describes, layer by layer from the sky to the weather in front.
class ScenePainter
{
public:
    static QImage paint(const SceneRecipe &recipe, int width, int height, Rng &rng);
};
