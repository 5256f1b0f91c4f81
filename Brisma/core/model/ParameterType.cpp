/*
 * Flattens the prompt and the generation settings into one dictionary of request parameters. The
 * prompt comes from this object and the other values from the settings record; engine and sampler
 * go in as their identifier texts.
 */
#include "core/model/ParameterType.h"

QVariantMap ParameterType::parameters() const
{
    return {
        {QStringLiteral("prompt"), m_prompt},
        {QStringLiteral("engine"), m_stabilityData.inferenceEngineModel.serviceId()},
        {QStringLiteral("height"), m_stabilityData.height},
        {QStringLiteral("width"), m_stabilityData.width},
        {QStringLiteral("steps"), m_stabilityData.steps},
        {QStringLiteral("samples"), m_stabilityData.numberOfImages},
        {QStringLiteral("cfg_scale"), m_stabilityData.cfgScale},
        {QStringLiteral("sampler"), m_stabilityData.samplingEngine.rawValue()},
        {QStringLiteral("seed"), m_stabilityData.seed},
    };
}
