#pragma once

#include "core/model/StabilityAiData.h"

#include <QString>
#include <QVariantMap>

// The parameters of a generation request. The record's prompt and starting image are not part of
// the dictionary: the composed prompt replaces the one, and the image travels as its own part.
class ParameterType
{
public:
    static ParameterType textWithImage(const QString &prompt, const StabilityAiData &stabilityData)
    {
        return ParameterType(prompt, stabilityData);
    }

    const QString &prompt() const { return m_prompt; }
    const StabilityAiData &stabilityData() const { return m_stabilityData; }

    // "prompt", "engine", "height", "width", "steps", "samples", "cfg_scale", "sampler", "seed":
    // texts as QString, integers as int, the seed as qint64.
    QVariantMap parameters() const;

private:
    ParameterType(const QString &prompt, const StabilityAiData &stabilityData)
        : m_prompt(prompt)
        , m_stabilityData(stabilityData)
    {
    }

    QString m_prompt;
    StabilityAiData m_stabilityData;
};
