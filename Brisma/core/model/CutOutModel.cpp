/*
 * Translates a generation reply between JSON and its struct. decode reads the members through a
 * JsonReader, which also carries the failure state, and toJson writes back those that are present.
 */
#include "core/model/CutOutModel.h"

#include "core/model/JsonReader.h"

#include <QJsonArray>

std::optional<CutOutModel> CutOutModel::decode(const QJsonValue &value, JsonReader &reader)
{
    const std::optional<QJsonObject> object = reader.object(value);
    if (!object)
        return std::nullopt;
    CutOutModel model;
    model.code = reader.optionalInteger(*object, QLatin1String("code"));
    model.data = reader.optionalInteger(*object, QLatin1String("data"));
    model.msg = reader.optionalString(*object, QLatin1String("msg"));
    model.time = reader.optionalInteger(*object, QLatin1String("time"));
    model.success = reader.optionalBool(*object, QLatin1String("success"));
    model.url = reader.optionalString(*object, QLatin1String("url"));
    model.images = reader.optionalMember<QList<StabilityImages>>(*object, QLatin1String("images"));
    model.error = reader.optionalString(*object, QLatin1String("error"));
    // Failure is asked for once, after the last member: a reader in the failed state discards the
    // whole reply, including members already read.
    if (reader.failed())
        return std::nullopt;
    return model;
}

QJsonObject CutOutModel::toJson() const
{
    QJsonObject object;
    // The tests are for presence, not value, so a code of 0 or a `success` of false is still
    // written. An absent member gets no key at all, not a null.
    if (code)
        object.insert(QLatin1String("code"), *code);
    if (data)
        object.insert(QLatin1String("data"), *data);
    if (msg)
        object.insert(QLatin1String("msg"), *msg);
    if (time)
        object.insert(QLatin1String("time"), *time);
    if (success)
        object.insert(QLatin1String("success"), *success);
    if (url)
        object.insert(QLatin1String("url"), *url);
    if (images) {
        // A present but empty list becomes an empty array, which keeps it distinct from an absent
        // one.
        QJsonArray array;
        for (const StabilityImages &image : *images)
            array.append(image.toJson());
        object.insert(QLatin1String("images"), array);
    }
    if (error)
        object.insert(QLatin1String("error"), *error);
    return object;
}
