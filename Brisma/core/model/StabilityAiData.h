#pragma once

#include "core/model/AIArtDataModel.h"

#include <QImage>
#include <QString>
#include <optional>

// The parameters of one generation request. A plain value: view models copy it when they hand
// it on. A default-made record holds the defaults every view model starts from.
struct StabilityAiData
{
    std::optional<QString> prompt; // the prompt as typed, without style text
    int width = 512;
    int height = 512;
    AIArtDataModel::AspectRatio aspectRatioSize = AIArtDataModel::AspectRatio::square();
    int steps = 30;
    int numberOfImages = 2;
    int cfgScale = 7;
    AIArtDataModel::AIStabileEngine inferenceEngineModel = AIArtDataModel::AIStabileEngine::diffusion_v1_5;
    AIArtDataModel::SamplerEngine samplingEngine = AIArtDataModel::SamplerEngine::Automatic;
    qint64 seed = 0; // 0: no fixed seed
    std::optional<QImage> inputImage;
    bool isExpertModeOn = false;

    // Sets the ratio together with width and height; a custom size is truncated to whole pixels.
    void setAspectRatio(const AIArtDataModel::AspectRatio &ratio);
};
