#pragma once

#include "core/model/ModifierObject.h"
#include "core/model/PromptStabilityData.h"
#include "core/model/StyleDataModel.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>

// The catalogue caches in the preferences store: each key holds the binary property-list
// encoding of a whole list, as data. A cache that is missing or does not decode reads as
// absent, and the screens keep what they show until a fetch succeeds.
class CatalogueCache
{
public:
    // Encodes the list and stores the data under key; when it cannot be encoded the key is
    // removed. False when it was not stored.
    static bool storeList(const QVariant &list, const QString &key);
    // The decoded list under key; absent when there is none or it does not decode as a list.
    static std::optional<QVariantList> storedList(const QString &key);

    // The property-list form of catalogue records: their JSON member names and types.
    template<typename Record> static QVariantList propertyListOf(const QList<Record> &records)
    {
        QVariantList items;
        items.reserve(records.size());
        for (const Record &record : records)
            items.append(record.toJson().toVariantMap());
        return items;
    }

    // "StyleDataFromAPI": the styles, the built-in "None" style first.
    static std::optional<QList<StyleDataModel>> styles();
    static bool saveStyles(const QList<StyleDataModel> &styles);

    // "randomPromptFromAPI": a list of texts.
    static std::optional<QStringList> randomPrompts();

    // "stabilityIdeasDataFromAPI": ideas in the order they were shown.
    static std::optional<QList<PromptStabilityData>> ideas();
    static bool saveIdeas(const QList<PromptStabilityData> &ideas);

    // "enhancerDataFromApi": the modifier categories, with their member names as keys.
    static std::optional<QList<ModifierObject>> modifiers();
    static bool saveModifiers(const QList<ModifierObject> &modifiers);
};
