/*
 * Translates one catalogue modifier between JSON and its struct, using the same three keys both
 * ways.
 */
#include "core/model/EnhancerData.h"

#include "core/model/JsonReader.h"

std::optional<EnhancerData> EnhancerData::decode(const QJsonValue &value, JsonReader &reader)
{
    const std::optional<QJsonObject> object = reader.object(value);
    if (!object)
        return std::nullopt;
    EnhancerData enhancer;
    enhancer.name = reader.requiredString(*object, QLatin1String("name"));
    enhancer.prompt = reader.requiredString(*object, QLatin1String("prompt"));
    enhancer.category = reader.requiredString(*object, QLatin1String("category"));
    // The three reads are not checked one by one; the reader's state after them decides, so no
    // partly filled modifier is returned.
    if (reader.failed())
        return std::nullopt;
    return enhancer;
}

QJsonObject EnhancerData::toJson() const
{
    return {{QLatin1String("name"), name}, {QLatin1String("prompt"), prompt},
        {QLatin1String("category"), category}};
}
