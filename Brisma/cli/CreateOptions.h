#pragma once

#include "core/AIArtDataModel.h"

#include <QImage>
#include <QString>
#include <optional>

// What `brisma create` was asked for, already checked: every value here is one the create
// screen itself could have produced.
struct CreateOptions
{
    QString prompt; // as typed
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
    bool expert = false;
};
