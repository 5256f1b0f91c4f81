/*
 * Optional answers that CollectionViewFlowLayout::prepare asks for, per item or per section, while
 * it computes frames. Each default returns nullopt, which prepare replaces with the layout's own
 * setting.
 */
#pragma once

#include "platform/ui/CollectionViewDelegate.h"

#include <QMargins>
#include <QSizeF>
#include <optional>

class CollectionViewFlowLayout;

// A collection delegate that sizes the items of a flow layout; answers left empty use the
// layout's own values.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate
{
public:
    // Asked for each item on every prepare, in sight or not, so a slow answer costs more as the
    // collection grows.
    virtual std::optional<QSizeF> sizeForItemAt(
        CollectionView *collectionView, CollectionViewFlowLayout *layout, const IndexPath &indexPath)
    {
        (void)collectionView;
        (void)layout;
        (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<QMargins> insetForSectionAt(
        CollectionView *collectionView, CollectionViewFlowLayout *layout, int section)
    {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumLineSpacingForSectionAt(
        CollectionView *collectionView, CollectionViewFlowLayout *layout, int section)
    {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    // The gap between neighbours in one line; it also counts when prepare decides whether the next
    // item still fits.
    virtual std::optional<double> minimumInteritemSpacingForSectionAt(
        CollectionView *collectionView, CollectionViewFlowLayout *layout, int section)
    {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    // Only the extent along the scrolling axis counts: scrolling vertically, a height of 40 gives
    // a full-width header.
    virtual std::optional<QSizeF> referenceSizeForHeaderInSection(
        CollectionView *collectionView, CollectionViewFlowLayout *layout, int section)
    {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
};
