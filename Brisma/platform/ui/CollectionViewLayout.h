#pragma once

#include "platform/ui/CollectionViewLayoutAttributes.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <optional>

class CollectionView;

// Decides where the cells and supplementary views of a collection go. prepare computes the
// layout for the collection's current items and size; the queries read from it.
class CollectionViewLayout : public QObject
{
    Q_OBJECT

public:
    static const QString sectionHeaderKind;
    static const QString sectionFooterKind;

    explicit CollectionViewLayout(QObject *parent = nullptr);

    CollectionView *collectionView() const { return m_collectionView; }
    // Whether the content moves sideways (a strip or a pager) rather than up and down.
    virtual bool scrollsHorizontally() const { return false; }

    virtual void prepare();
    QSize collectionViewContentSize() const { return m_contentSize; }
    QList<CollectionViewLayoutAttributes> layoutAttributesForElements(const QRect &rect) const;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath &path) const;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(
        const QString &kind, const IndexPath &path) const;
    QList<CollectionViewLayoutAttributes> allAttributes() const { return m_attributes; }

    // Asks the collection to lay itself out again (after a change of the layout's settings).
    void invalidateLayout();

protected:
    // Subclasses fill these in prepare.
    void setContentSize(const QSize &size) { m_contentSize = size; }
    void setAttributes(QList<CollectionViewLayoutAttributes> attributes);

private:
    friend class CollectionView;
    void setCollectionView(CollectionView *view) { m_collectionView = view; }

    QPointer<CollectionView> m_collectionView;
    QSize m_contentSize;
    QList<CollectionViewLayoutAttributes> m_attributes;
    QHash<IndexPath, int> m_cellIndex;
};
