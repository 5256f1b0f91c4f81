/*
 * Keeps the engines in one constant table and answers every query from it. The accessors of an
 * engine reach their row by the number of its case, while fromRawValue searches the rows by name
 * and allCases copies them out in table order. A new engine therefore needs both a case and a row
 * at the same position.
 */
#include "core/model/AIStabileEngine.h"

#include <array>

namespace AIArtDataModel {

namespace {

// The texts are read back as Latin-1, so they must stay within that character set.
struct EngineEntry
{
    AIStabileEngine::Case value;
    const char *rawValue;
    const char *displayName;
    const char *serviceId;
};

// Catalogue order. diffusion_v1 is the 1.4 release, shown and sent as such.
constexpr std::array<EngineEntry, 8> engines {{
    {AIStabileEngine::diffusion_v1, "diffusion_v1", "Stable Diffusion v1.4", "stable-diffusion-v1-4"},
    {AIStabileEngine::diffusion_v1_5, "diffusion_v1_5", "Stable Diffusion v1.5", "stable-diffusion-v1-5"},
    {AIStabileEngine::diffusion_512_v2_0, "diffusion_512_v2_0", "Stable Diffusion v2.0",
        "stable-diffusion-512-v2-0"},
    {AIStabileEngine::diffusion_768_v2_0, "diffusion_768_v2_0", "Stable Diffusion v2.0-768",
        "stable-diffusion-768-v2-0"},
    {AIStabileEngine::diffusion_512_v2_1, "diffusion_512_v2_1", "Stable Diffusion v2.1",
        "stable-diffusion-512-v2-1"},
    {AIStabileEngine::diffusion_768_v2_1, "diffusion_768_v2_1", "Stable Diffusion v2.1-768",
        "stable-diffusion-768-v2-1"},
    {AIStabileEngine::inpainting_v1_0, "inpainting_v1_0", "Stable Inpainting v1.0", "stable-inpainting-v1-0"},
    {AIStabileEngine::inpainting_512_v2_0, "inpainting_512_v2_0", "Stable Inpainting v2.0-512",
        "stable-inpainting-512-v2-0"},
}};

// The case number is the row index: diffusion_768_v2_0 is 3 and selects the fourth row. Reordering
// only the enumeration or only the table would give engines each other's names and service
// identifiers.
const EngineEntry &entryOf(AIStabileEngine::Case value)
{
    return engines[static_cast<std::size_t>(value)];
}

} // namespace

QList<AIStabileEngine> AIStabileEngine::allCases()
{
    QList<AIStabileEngine> cases;
    for (const auto &entry : engines)
        cases.append(entry.value);
    return cases;
}

std::optional<AIStabileEngine> AIStabileEngine::fromRawValue(const QString &rawValue)
{
    for (const auto &entry : engines) {
        // The comparison is case-sensitive and looks at the raw name only, so a display name or
        // service identifier finds nothing.
        if (rawValue == QLatin1String(entry.rawValue))
            return AIStabileEngine(entry.value);
    }
    return std::nullopt;
}

QString AIStabileEngine::rawValue() const
{
    return QString::fromLatin1(entryOf(m_value).rawValue);
}

QString AIStabileEngine::displayName() const
{
    return QString::fromLatin1(entryOf(m_value).displayName);
}

QString AIStabileEngine::serviceId() const
{
    return QString::fromLatin1(entryOf(m_value).serviceId);
}

} // namespace AIArtDataModel
