#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

class CollectionView;
class CollectionViewCell;

// Told what the user does with a collection's items, and how it scrolls. Every requirement is
// optional.
class CollectionViewDelegate : public ScrollViewDelegate
{
public:
    virtual void didSelectItemAt(CollectionView *collectionView, const IndexPath &indexPath)
    {
        (void)collectionView;
        (void)indexPath;
    }
    virtual void willDisplayCell(
        CollectionView *collectionView, CollectionViewCell *cell, const IndexPath &indexPath)
    {
        (void)collectionView;
        (void)cell;
        (void)indexPath;
    }
};
