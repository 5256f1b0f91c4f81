/*
 * Translates one idea between JSON and its struct through a single table that pairs each field
 * with its JSON name, so decode and toJson cannot disagree about the names. decode reads the
 * members through the shared JsonReader and asks it only at the end whether something went wrong.
 */
#include "core/model/StabilityIdeasFromAPIModel.h"

#include "core/model/JsonReader.h"

namespace {

struct Member
{
    std::optional<QString> StabilityIdeasFromAPIModel::*field;
    const char *name;
};

constexpr Member members[] = {
    {&StabilityIdeasFromAPIModel::cfgScale, "cfgScale"},
    {&StabilityIdeasFromAPIModel::height, "height"},
    {&StabilityIdeasFromAPIModel::imgSrc, "imgSrc"},
    {&StabilityIdeasFromAPIModel::model, "model"},
    {&StabilityIdeasFromAPIModel::prompt, "prompt"},
    {&StabilityIdeasFromAPIModel::samples, "samples"},
    {&StabilityIdeasFromAPIModel::seed, "seed"},
    {&StabilityIdeasFromAPIModel::steps, "steps"},
    {&StabilityIdeasFromAPIModel::width, "width"},
};

} // namespace

std::optional<StabilityIdeasFromAPIModel> StabilityIdeasFromAPIModel::decode(
    const QJsonValue &value, JsonReader &reader)
{
    const std::optional<QJsonObject> object = reader.object(value);
    if (!object)
        return std::nullopt;
    StabilityIdeasFromAPIModel idea;
    for (const Member &member : members)
        idea.*member.field = reader.optionalString(*object, QLatin1String(member.name));
    // Checked once after the loop: a failure on one member rejects the whole idea, so no
    // half-filled one is returned.
    if (reader.failed())
        return std::nullopt;
    return idea;
}

QJsonObject StabilityIdeasFromAPIModel::toJson() const
{
    QJsonObject object;
    for (const Member &member : members) {
        // Tests presence, not content: a present but empty string is still written, while an
        // absent field leaves no key.
        if (const auto &text = this->*member.field)
            object.insert(QLatin1String(member.name), *text);
    }
    return object;
}
