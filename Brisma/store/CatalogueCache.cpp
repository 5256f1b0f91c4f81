/*
 * Moves catalogue lists in and out of the preferences store through one pair of functions:
 * storeList encodes a list to bytes under a key, and storedList checks and decodes them. The typed
 * savers first turn records into plain variants, and the typed readers rebuild the records from
 * the decoded list. A list that fails a check is reported as absent rather than returned in part.
 */
#include "store/CatalogueCache.h"

#include "core/model/JsonReader.h"
#include "platform/PreferencesStore.h"
#include "platform/PropertyListCodec.h"
#include "store/PreferenceKeys.h"

#include <QJsonArray>

namespace {

// The catalogue records know their member names through their JSON form; the cache keeps the
// same names and types in a property list, and reads them back by the same rules.
template<typename Record> std::optional<QList<Record>> decodedRecords(const QString &key)
{
    const auto list = CatalogueCache::storedList(key);
    if (!list)
        return std::nullopt;
    JsonReader reader;
    auto records = reader.list<Record>(QJsonValue::fromVariant(QVariant(*list)));
    // A list that did come back is still dropped when the reader has recorded a failure.
    if (!records || reader.failed())
        return std::nullopt;
    return records;
}

} // namespace

bool CatalogueCache::storeList(const QVariant &list, const QString &key)
{
    PreferencesStore &store = PreferencesStore::standard();
    const auto encoded = PropertyListCodec::encode(list);
    if (!encoded) {
        // The earlier value goes too, so that an outdated list is not read back later as if it
        // were the current one.
        store.removeValue(key);
        return false;
    }
    return store.setValue(key, *encoded);
}

std::optional<QVariantList> CatalogueCache::storedList(const QString &key)
{
    const QVariant stored = PreferencesStore::standard().value(key);
    // Checked before converting, because toByteArray would also accept plain text and pass it to
    // the decoder.
    if (stored.metaType().id() != QMetaType::QByteArray)
        return std::nullopt;
    const auto decoded = PropertyListCodec::decode(stored.toByteArray());
    // toList gives an empty list for a value such as a map, which would look like a valid but
    // empty cache.
    if (!decoded || decoded->metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    return decoded->toList();
}

std::optional<QList<StyleDataModel>> CatalogueCache::styles()
{
    return decodedRecords<StyleDataModel>(PreferenceKeys::styleDataFromAPI);
}

bool CatalogueCache::saveStyles(const QList<StyleDataModel> &styles)
{
    return storeList(propertyListOf(styles), PreferenceKeys::styleDataFromAPI);
}

std::optional<QList<ModifierObject>> CatalogueCache::modifiers()
{
    return decodedRecords<ModifierObject>(PreferenceKeys::enhancerDataFromApi);
}

bool CatalogueCache::saveModifiers(const QList<ModifierObject> &modifiers)
{
    return storeList(propertyListOf(modifiers), PreferenceKeys::enhancerDataFromApi);
}

std::optional<QStringList> CatalogueCache::randomPrompts()
{
    const auto list = storedList(PreferenceKeys::randomPromptFromAPI);
    if (!list)
        return std::nullopt;
    QStringList prompts;
    prompts.reserve(list->size());
    for (const QVariant &item : *list) {
        // toString would quietly turn a stored number 5 into the text "5"; here one item of
        // another type makes the whole list absent. An empty stored list is still a present, empty
        // result.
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

// Ideas are stored in their own property-list form, not through toJson like styles and modifiers,
// so they must be read back with fromPropertyList.
bool CatalogueCache::saveIdeas(const QList<PromptStabilityData> &ideas)
{
    QVariantList items;
    items.reserve(ideas.size());
    for (const PromptStabilityData &idea : ideas)
        items.append(QVariant::fromValue(idea.toPropertyList()));
    return storeList(items, PreferenceKeys::stabilityIdeasDataFromAPI);
}
