/*
 * Turns a list of ideas into a property list and back, leaving the conversion of each idea to
 * PromptStabilityData. The id is not written, so a list read back carries a fresh one from the
 * constructor.
 */
#include "core/model/TryTheseIdeasData.h"

TryTheseIdeasData::TryTheseIdeasData()
    : _id(QUuid::createUuid())
{
}

PropertyListCodec::Dictionary TryTheseIdeasData::toPropertyList() const
{
    QVariantList items;
    for (const PromptStabilityData &idea : data)
        items.append(QVariant::fromValue(idea.toPropertyList()));
    return {{QStringLiteral("data"), items}};
}

std::optional<TryTheseIdeasData> TryTheseIdeasData::fromPropertyList(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    TryTheseIdeasData ideas;
    const QVariantMap map = value.toMap();
    const auto items = map.constFind(QStringLiteral("data"));
    // A missing key means an empty list, whereas a value of the wrong type is a failure.
    if (items == map.cend())
        return ideas;
    if (items->metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    for (const QVariant &item : items->toList()) {
        auto idea = PromptStabilityData::fromPropertyList(item);
        // One unreadable idea rejects the whole list instead of silently shortening it.
        if (!idea)
            return std::nullopt;
        ideas.data.append(std::move(*idea));
    }
    return ideas;
}
