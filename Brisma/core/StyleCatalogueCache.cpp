/*
 * Converts the style list to and from one property list in the preferences, a dictionary for each
 * style. Reading and writing must use the same three keys, because a key found on one side only
 * would come back as empty text without an error.
 */
#include "core/StyleCatalogueCache.h"

#include "platform/PropertyListCodec.h"
#include "store/CatalogueCache.h"
#include "store/PreferenceKeys.h"
#include "store/PropertyListFields.h"

std::optional<QList<StyleDataModel>> StyleCatalogueCache::styles()
{
    const std::optional<QVariantList> list = CatalogueCache::storedList(PreferenceKeys::styleDataFromAPI);
    if (!list)
        return std::nullopt;
    QList<StyleDataModel> styles;
    styles.reserve(list->size());
    for (const QVariant &item : *list) {
        // An entry of another type rejects the whole list, so the caller finds no cache instead of
        // a catalogue with gaps.
        if (item.metaType().id() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariantMap entry = item.toMap();
        // As in the backend's reply: a missing member reads as empty text.
        StyleDataModel style;
        // A member that cannot be read ends the whole read too, and the styles gathered so far are
        // dropped.
        if (!PropertyListFields::read(entry, QStringLiteral("iconUrl"), style.iconUrl)
            || !PropertyListFields::read(entry, QStringLiteral("name"), style.name)
            || !PropertyListFields::read(entry, QStringLiteral("prompt"), style.prompt))
            return std::nullopt;
        styles.append(style);
    }
    return styles;
}

bool StyleCatalogueCache::storeStyles(const QList<StyleDataModel> &styles)
{
    QVariantList items;
    items.reserve(styles.size());
    for (const StyleDataModel &style : styles) {
        const PropertyListCodec::Dictionary entry {
            {QStringLiteral("iconUrl"), style.iconUrl},
            {QStringLiteral("name"), style.name},
            {QStringLiteral("prompt"), style.prompt},
        };
        items.append(QVariant::fromValue(entry));
    }
    return CatalogueCache::storeList(items, PreferenceKeys::styleDataFromAPI);
}
