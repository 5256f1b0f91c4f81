#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace AIArtDataModel {

// A sampler. Its raw value (the case name) is both what the sampler list shows and what the
// backend receives under "sampler".
class SamplerEngine
{
public:
    enum Case {
        Automatic,
        ddim,
        plms,
        k_euler,
        k_euler_ancestral,
        k_heun,
        k_dpm_2,
        k_dpm_2_ancestral,
        k_lms,
        k_dpmpp_2s_ancestral,
        k_dpmpp_2m,
    };

    constexpr SamplerEngine(Case value = Automatic)
        : m_value(value)
    {
    }

    constexpr Case value() const { return m_value; }
    constexpr operator Case() const { return m_value; }

    static QList<SamplerEngine> allCases();
    // The case whose raw value is exactly rawValue (case-sensitive), or nothing.
    static std::optional<SamplerEngine> fromRawValue(const QString &rawValue);

    QString rawValue() const;

private:
    Case m_value;
};

} // namespace AIArtDataModel
