#pragma once

#include "platform/ui/IndexPath.h"

#include <QMargins>
#include <QSizeF>
#include <optional>

class CollectionView;
class WaterfallLayout;

// Sizes the items of a waterfall layout: each item is as wide as a column and as high as its
// size scaled to that width (a size of width 0 gives its height as it is). The column count,
// spacing and insets may differ per section; answers left empty use the layout's own values.
class WaterfallLayoutDelegate
{
public:
    virtual ~WaterfallLayoutDelegate() = default;

    virtual QSizeF sizeForItemAt(
        CollectionView *collectionView, WaterfallLayout *layout, const IndexPath &indexPath)
        = 0;
    virtual std::optional<int> columnCountForSection(
        CollectionView *collectionView, WaterfallLayout *layout, int section)
    {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<QMargins> insetForSectionAt(
        CollectionView *collectionView, WaterfallLayout *layout, int section)
    {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumColumnSpacingForSectionAt(
        CollectionView *collectionView, WaterfallLayout *layout, int section)
    {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumInteritemSpacingForSectionAt(
        CollectionView *collectionView, WaterfallLayout *layout, int section)
    {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> heightForHeaderInSection(
        CollectionView *collectionView, WaterfallLayout *layout, int section)
    {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
};
