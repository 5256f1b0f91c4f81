/*
 * Stores the frames a subclass computes in prepare and answers queries by rectangle, item or kind.
 * Answers reflect the last setAttributes call, so they stay as they were until prepare runs again.
 */
#include "platform/ui/CollectionViewLayout.h"

#include "platform/ui/CollectionView.h"

const QString CollectionViewLayout::sectionHeaderKind = QStringLiteral("sectionHeader");
const QString CollectionViewLayout::sectionFooterKind = QStringLiteral("sectionFooter");

CollectionViewLayout::CollectionViewLayout(QObject *parent)
    : QObject(parent)
{
}

void CollectionViewLayout::prepare() { }

void CollectionViewLayout::setAttributes(QList<CollectionViewLayoutAttributes> attributes)
{
    m_attributes = std::move(attributes);
    m_cellIndex.clear();
    m_cellIndex.reserve(m_attributes.size());
    for (int i = 0; i < m_attributes.size(); ++i) {
        // Headers stay out of the index: one can share its path with a cell, and the later insert
        // would replace the earlier.
        if (m_attributes.at(i).isCell())
            m_cellIndex.insert(m_attributes.at(i).indexPath, i);
    }
}

QList<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForElements(
    const QRect &rect) const
{
    QList<CollectionViewLayoutAttributes> result;
    for (const auto &attributes : m_attributes) {
        // In Qt a rectangle of zero width and height intersects nothing, so an empty frame also
        // counts when its corner lies inside.
        if (attributes.frame.intersects(rect)
            || (attributes.frame.isEmpty() && rect.contains(attributes.frame.topLeft())))
            result.append(attributes);
    }
    return result;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForItem(
    const IndexPath &path) const
{
    const auto found = m_cellIndex.constFind(path);
    if (found == m_cellIndex.cend())
        return std::nullopt;
    return m_attributes.at(*found);
}

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForSupplementaryView(
    const QString &kind, const IndexPath &path) const
{
    // Searched one by one, since the index holds cells only.
    for (const auto &attributes : m_attributes) {
        if (attributes.supplementaryKind == kind && attributes.indexPath == path)
            return attributes;
    }
    return std::nullopt;
}

void CollectionViewLayout::invalidateLayout()
{
    // Null before a collection takes the layout and after that collection is destroyed.
    if (m_collectionView)
        m_collectionView->layoutSubviewsNow();
}
