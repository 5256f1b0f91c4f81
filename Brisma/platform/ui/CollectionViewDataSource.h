#pragma once

#include "platform/ui/IndexPath.h"

#include <QString>

class CollectionReusableView;
class CollectionView;
class CollectionViewCell;

// Supplies a collection's items: how many there are and a configured cell for each (dequeued
// from the collection). Supplementary views (section headers) are optional.
class CollectionViewDataSource
{
public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSections(CollectionView *collectionView)
    {
        (void)collectionView;
        return 1;
    }
    virtual int numberOfItemsInSection(CollectionView *collectionView, int section) = 0;
    virtual CollectionViewCell *cellForItemAt(CollectionView *collectionView, const IndexPath &indexPath) = 0;
    virtual CollectionReusableView *viewForSupplementaryElement(
        CollectionView *collectionView, const QString &kind, const IndexPath &indexPath)
    {
        (void)collectionView;
        (void)kind;
        (void)indexPath;
        return nullptr;
    }
};
