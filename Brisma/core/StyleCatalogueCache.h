#pragma once

#include "core/StyleDataModel.h"

#include <QList>
#include <optional>

// The style catalogue's cache, "StyleDataFromAPI": a property list of the whole list under the
// keys "iconUrl", "name" and "prompt", "None" first. Read by the create screen's view model and
// the style picker; written by each successful fetch.
class StyleCatalogueCache
{
public:
    // Absent when nothing is cached or the cache does not decode.
    static std::optional<QList<StyleDataModel>> styles();
    // False when it was not stored.
    static bool storeStyles(const QList<StyleDataModel> &styles);
};
