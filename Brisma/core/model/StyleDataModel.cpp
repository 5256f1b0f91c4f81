/*
 * Supplies the built-in "None" style and converts catalogue entries to and from JSON. All three
 * texts are written even when empty, so an entry read with a member missing is written back with
 * that member as empty text.
 */
#include "core/model/StyleDataModel.h"

#include "core/model/JsonReader.h"

const StyleDataModel &StyleDataModel::noneStyle()
{
    // Built on the first call and shared by later ones, so callers may hold on to the returned
    // reference.
    static const StyleDataModel none {
        QStringLiteral("noneIcon"), QStringLiteral("None"), QStringLiteral("No Style")};
    return none;
}

std::optional<StyleDataModel> StyleDataModel::decode(const QJsonValue &value, JsonReader &reader)
{
    const std::optional<QJsonObject> object = reader.object(value);
    if (!object)
        return std::nullopt;
    StyleDataModel style;
    style.iconUrl = reader.stringOrEmpty(*object, QLatin1String("iconUrl"));
    style.name = reader.stringOrEmpty(*object, QLatin1String("name"));
    style.prompt = reader.stringOrEmpty(*object, QLatin1String("prompt"));
    if (reader.failed())
        return std::nullopt;
    return style;
}

QJsonObject StyleDataModel::toJson() const
{
    return {{QLatin1String("iconUrl"), iconUrl}, {QLatin1String("name"), name},
        {QLatin1String("prompt"), prompt}};
}
