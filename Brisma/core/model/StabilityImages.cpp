/*
 * Reads and writes one picture record, handing its nested parameters to StabilityImageData. The
 * reader remembers failures while the members are read, and one test at the end turns them into an
 * empty result.
 */
#include "core/model/StabilityImages.h"

#include "core/model/JsonReader.h"

std::optional<StabilityImages> StabilityImages::decode(const QJsonValue &value, JsonReader &reader)
{
    const std::optional<QJsonObject> object = reader.object(value);
    if (!object)
        return std::nullopt;
    StabilityImages image;
    image.url = reader.optionalString(*object, QLatin1String("url"));
    image.date = reader.optionalInteger(*object, QLatin1String("date"));
    image.data = reader.optionalMember<StabilityImageData>(*object, QLatin1String("data"));
    if (reader.failed())
        return std::nullopt;
    return image;
}

QJsonObject StabilityImages::toJson() const
{
    QJsonObject object;
    if (url)
        object.insert(QLatin1String("url"), *url);
    if (date)
        object.insert(QLatin1String("date"), *date);
    // Data that is present with none of its own fields set is written as an empty object, not left
    // out.
    if (data)
        object.insert(QLatin1String("data"), data->toJson());
    return object;
}
