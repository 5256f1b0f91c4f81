#include "store/CatalogueCache.h"

#include "platform/PreferencesStore.h"
#include "platform/PropertyListCodec.h"
#include "store/PreferenceKeys.h"

bool CatalogueCache::storeList(const QVariant &list, const QString &key)
{
    PreferencesStore &store = PreferencesStore::standard();
    const auto encoded = PropertyListCodec::encode(list);
    if (!encoded) {
        store.removeValue(key);
        return false;
    }
    return store.setValue(key, *encoded);
}

std::optional<QVariantList> CatalogueCache::storedList(const QString &key)
{
    const QVariant stored = PreferencesStore::standard().value(key);
    if (stored.metaType().id() != QMetaType::QByteArray)
        return std::nullopt;
    const auto decoded = PropertyListCodec::decode(stored.toByteArray());
    if (!decoded || decoded->metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    return decoded->toList();
}

std::optional<QStringList> CatalogueCache::randomPrompts()
{
    const auto list = storedList(PreferenceKeys::randomPromptFromAPI);
    if (!list)
        return std::nullopt;
    QStringList prompts;
    prompts.reserve(list->size());
    for (const QVariant &item : *list) {
        if (item.metaType().id() != QMetaType::QString)
            return std::nullopt;
        prompts.append(item.toString());
    }
    return prompts;
}

std::optional<QList<PromptStabilityData>> CatalogueCache::ideas()
{
    const auto list = storedList(PreferenceKeys::stabilityIdeasDataFromAPI);
    if (!list)
        return std::nullopt;
    QList<PromptStabilityData> ideas;
    ideas.reserve(list->size());
    for (const QVariant &item : *list) {
        auto idea = PromptStabilityData::fromPropertyList(item);
        if (!idea)
            return std::nullopt;
        ideas.append(std::move(*idea));
    }
    return ideas;
}

bool CatalogueCache::saveIdeas(const QList<PromptStabilityData> &ideas)
{
    QVariantList items;
    items.reserve(ideas.size());
    for (const PromptStabilityData &idea : ideas)
        items.append(QVariant::fromValue(idea.toPropertyList()));
    return storeList(items, PreferenceKeys::stabilityIdeasDataFromAPI);
}
