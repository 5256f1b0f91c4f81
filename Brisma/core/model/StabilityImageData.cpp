/*
 * Converts the parameters of a generated picture to and from JSON, with one table of field
 * pointers and names driving both directions. A field added to the struct must also get a row in
 * that table, or decode leaves it unset and toJson drops it.
 */
#include "core/model/StabilityImageData.h"

#include "core/model/JsonReader.h"

namespace {

struct Member
{
    std::optional<QString> StabilityImageData::*field;
    const char *name;
};

constexpr Member members[] = {
    {&StabilityImageData::height, "height"},
    {&StabilityImageData::width, "width"},
    {&StabilityImageData::cfgScale, "cfg_scale"},
    {&StabilityImageData::samples, "samples"},
    {&StabilityImageData::seed, "seed"},
    {&StabilityImageData::engine, "engine"},
    {&StabilityImageData::sampler, "sampler"},
    {&StabilityImageData::steps, "steps"},
    {&StabilityImageData::prompt, "prompt"},
};

} // namespace

std::optional<StabilityImageData> StabilityImageData::decode(const QJsonValue &value, JsonReader &reader)
{
    const std::optional<QJsonObject> object = reader.object(value);
    if (!object)
        return std::nullopt;
    StabilityImageData data;
    for (const Member &member : members)
        data.*member.field = reader.optionalString(*object, QLatin1String(member.name));
    if (reader.failed())
        return std::nullopt;
    return data;
}

QJsonObject StabilityImageData::toJson() const
{
    QJsonObject object;
    for (const Member &member : members) {
        // With only seed "7" and steps "30" set, the result is {"seed": "7", "steps": "30"}; unset
        // fields leave no key.
        if (const auto &text = this->*member.field)
            object.insert(QLatin1String(member.name), *text);
    }
    return object;
}
