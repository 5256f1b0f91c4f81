#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace AIArtDataModel {

// A generation engine: the name screens show and the identifier the backend expects.
// Values convert from the case enumeration, so `AIStabileEngine engine = AIStabileEngine::diffusion_v1_5;`
// reads like the catalogue it comes from.
class AIStabileEngine
{
public:
    enum Case {
        diffusion_v1,
        diffusion_v1_5,
        diffusion_512_v2_0,
        diffusion_768_v2_0,
        diffusion_512_v2_1,
        diffusion_768_v2_1,
        inpainting_v1_0,
        inpainting_512_v2_0,
    };

    constexpr AIStabileEngine(Case value = diffusion_v1_5)
        : m_value(value)
    {
    }

    constexpr Case value() const { return m_value; }
    constexpr operator Case() const { return m_value; }

    // Every engine in the order the engine list shows them.
    static QList<AIStabileEngine> allCases();
    // The case whose name is exactly rawValue, or nothing.
    static std::optional<AIStabileEngine> fromRawValue(const QString &rawValue);

    QString rawValue() const;
    QString displayName() const;
    QString serviceId() const;

private:
    Case m_value;
};

} // namespace AIArtDataModel
