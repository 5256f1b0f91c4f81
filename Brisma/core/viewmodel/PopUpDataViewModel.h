#pragma once

#include "core/model/AIArtDataModel.h"
#include "core/model/ExpertModeAttributeModel.h"
#include "core/model/PopUpListType.h"

#include <QList>
#include <optional>

// The model behind the expert-mode pop-ups: which one is open, the lists they offer and the
// value each starts from.
class PopUpDataViewModel
{
public:
    PopUpListType popUpListType = PopUpListType::engine;
    QList<AIArtDataModel::AIStabileEngine> stabilityEngineList = AIArtDataModel::AIStabileEngine::allCases();
    AIArtDataModel::AIStabileEngine currentStabileEngine = AIArtDataModel::AIStabileEngine::diffusion_v1_5;
    QList<AIArtDataModel::SamplerEngine> samplerEngineLists = AIArtDataModel::SamplerEngine::allCases();
    AIArtDataModel::SamplerEngine currentSamplerEngine = AIArtDataModel::SamplerEngine::Automatic;
    int stepsValue = 0;
    int cfgScaleValue = 0;

    // Built on first use, then kept.
    const ExpertModeAttributeModel &stepsModel() const;
    const ExpertModeAttributeModel &cfgScaleModel() const;

private:
    mutable std::optional<ExpertModeAttributeModel> m_stepsModel;
    mutable std::optional<ExpertModeAttributeModel> m_cfgScaleModel;
};
