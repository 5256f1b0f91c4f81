/*
 * Converts samplers to names and back through one table indexed by the enum's value.
 */
#include "core/model/SamplerEngine.h"

#include <array>

namespace AIArtDataModel {

namespace {

// Must keep the order and count of SamplerEngine::Case: k_euler is 3 and reads entry 3. A case
// added only at the enum's end would make rawValue() read past the table.
constexpr std::array<const char *, 11> rawValues {
    "Automatic",
    "ddim",
    "plms",
    "k_euler",
    "k_euler_ancestral",
    "k_heun",
    "k_dpm_2",
    "k_dpm_2_ancestral",
    "k_lms",
    "k_dpmpp_2s_ancestral",
    "k_dpmpp_2m",
};

} // namespace

QList<SamplerEngine> SamplerEngine::allCases()
{
    QList<SamplerEngine> cases;
    for (std::size_t index = 0; index < rawValues.size(); ++index)
        cases.append(static_cast<Case>(index));
    return cases;
}

std::optional<SamplerEngine> SamplerEngine::fromRawValue(const QString &rawValue)
{
    for (std::size_t index = 0; index < rawValues.size(); ++index) {
        if (rawValue == QLatin1String(rawValues[index]))
            return SamplerEngine(static_cast<Case>(index));
    }
    return std::nullopt;
}

QString SamplerEngine::rawValue() const
{
    return QString::fromLatin1(rawValues[static_cast<std::size_t>(m_value)]);
}

} // namespace AIArtDataModel
