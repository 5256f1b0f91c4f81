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
    // Whether the screen lets the user delete the item, and deleting it as the screen's own
    // control does (assistive technology offers it as an action of the item).
    virtual bool canDeleteItemAt(CollectionView *collectionView, const IndexPath &indexPath)
    {
        (void)collectionView;
        (void)indexPath;
        return false;
    }
    virtual void deleteItemAt(CollectionView *collectionView, const IndexPath &indexPath)
    {
        (void)collectionView;
        (void)indexPath;
    }
};
