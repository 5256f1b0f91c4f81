#include "core/model/SamplerEngine.h"

#include <array>

namespace AIArtDataModel {

namespace {

struct Names
{
    const char *raw;
    const char *display;
};

constexpr std::array<Names, 11> names {{
    {"Automatic", "Automatic"},
    {"ddim", "DDIM"},
    {"plms", "PLMS"},
    {"k_euler", "Euler"},
    {"k_euler_ancestral", "Euler a"},
    {"k_heun", "Heun"},
    {"k_dpm_2", "DPM2"},
    {"k_dpm_2_ancestral", "DPM2 a"},
    {"k_lms", "LMS"},
    {"k_dpmpp_2s_ancestral", "DPM++ 2S a"},
    {"k_dpmpp_2m", "DPM++ 2M"},
}};

} // namespace

QList<SamplerEngine> SamplerEngine::allCases()
{
    QList<SamplerEngine> cases;
    for (std::size_t index = 0; index < names.size(); ++index)
        cases.append(static_cast<Case>(index));
    return cases;
}

std::optional<SamplerEngine> SamplerEngine::fromRawValue(const QString &rawValue)
{
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (rawValue == QLatin1String(names[index].raw))
            return SamplerEngine(static_cast<Case>(index));
    }
    return std::nullopt;
}

QString SamplerEngine::rawValue() const
{
    return QString::fromLatin1(names[static_cast<std::size_t>(m_value)].raw);
}

QString SamplerEngine::displayName() const
{
    return QString::fromLatin1(names[static_cast<std::size_t>(m_value)].display);
}

} // namespace AIArtDataModel
