/*
 * Converts a history entry to and from a property-list dictionary. Reading is all or nothing: a
 * missing key or a field that cannot be read rejects the entry.
 */
#include "core/model/PromptDataModel.h"

#include "platform/PropertyListFields.h"

PropertyListCodec::Dictionary PromptDataModel::toPropertyList() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("prompt"), prompt},
        {QStringLiteral("timeStamp"), timeStamp}};
}

std::optional<PromptDataModel> PromptDataModel::fromPropertyList(const QVariant &value)
{
    // The type is checked first because toMap() reports no failure for another type; it would
    // return a converted or empty map.
    if (value.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    static const QString idKey = QStringLiteral("id");
    static const QString promptKey = QStringLiteral("prompt");
    static const QString timeStampKey = QStringLiteral("timeStamp");
    if (!map.contains(idKey) || !map.contains(promptKey) || !map.contains(timeStampKey))
        return std::nullopt;
    PromptDataModel entry;
    if (!PropertyListFields::read(map, idKey, entry.id)
        || !PropertyListFields::read(map, promptKey, entry.prompt)
        || !PropertyListFields::read(map, timeStampKey, entry.timeStamp))
        return std::nullopt;
    return entry;
}
