#pragma once

#include "core/model/AIArtDataModel.h"
#include "core/model/PictureRecipe.h"

#include <QImage>
#include <QString>
#include <optional>

// What `brisma create` was asked for, already checked: every value here is one the create
// screen itself could have produced.
struct CreateOptions
{
    QString prompt; // as typed; empty with --from: the recipe's prompt
    std::optional<QString> styleName;
    int numberOfImages = 2;
    std::optional<AIArtDataModel::AIStabileEngine> engine;
    std::optional<AIArtDataModel::SamplerEngine> sampler;
    std::optional<int> steps;
    std::optional<int> cfgScale;
    std::optional<qint64> seed;
    std::optional<AIArtDataModel::AspectRatio> aspectRatio; // from --ratio or --size
    std::optional<QImage> inputImage;
    QString inputImagePath;
    // --from PICTURE: the recipe the picture carries (restored before the options above), or,
    // for a picture without one, the picture as the starting image.
    std::optional<PictureRecipe> recipe;
    QString fromPath;
    bool expert = false;
};
