/*
 * Builds a string map from a JSON object, stopping at the first member that is not a string; an
 * empty object gives an empty map.
 */
#include "core/model/StringDictionary.h"

#include "core/model/JsonReader.h"

#include <QJsonObject>

std::optional<StringDictionary> JsonDecodable<StringDictionary>::decode(
    const QJsonValue &value, JsonReader &reader)
{
    const std::optional<QJsonObject> object = reader.object(value);
    if (!object)
        return std::nullopt;
    StringDictionary dictionary;
    for (auto member = object->constBegin(); member != object->constEnd(); ++member) {
        if (!member.value().isString()) {
            // The reader is given the member's key, so the failure can be traced to it; the
            // entries gathered so far are dropped.
            reader.failType(QStringLiteral("a string for member \"%1\"").arg(member.key()), member.value());
            return std::nullopt;
        }
        dictionary.insert(member.key(), member.value().toString());
    }
    return dictionary;
}
