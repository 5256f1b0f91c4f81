#pragma once

#include <QImage>
#include <QStringList>

struct SceneRecipe;
class Rng;

// Paints the scene a recipe describes, layer by layer from the sky to the weather in front, and
// names in `drawn` the things it drew, in the order drawn.
class ScenePainter
{
public:
    static QImage paint(const SceneRecipe &recipe, int width, int height, Rng &rng, QStringList &drawn);
};
