#pragma once

#include "platform/WeakDelegate.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/WaterfallLayoutDelegate.h"

#include <QMargins>
#include <optional>
#include <utility>

// Columns of items of different heights, like a wall of photos: each item goes to the column that
// is shortest so far (or in turn from left to right), under the item before it. Column count,
// item heights, spacing and insets come from the layout or its delegate.
class WaterfallLayout : public CollectionViewLayout
{
    Q_OBJECT

public:
    enum class ItemRenderDirection { ShortestFirst, LeftToRight, RightToLeft };

    explicit WaterfallLayout(QObject *parent = nullptr);

    WaterfallLayoutDelegate *delegate() const;
    // Without one, the collection's delegate is asked when it is a WaterfallLayoutDelegate.
    void setDelegate(WaterfallLayoutDelegate *delegate) { m_delegate.reset(delegate); }

    int columnCount() const { return m_columnCount; }
    void setColumnCount(int count) { m_columnCount = std::max(1, count); }
    // Between columns.
    double minimumColumnSpacing() const { return m_columnSpacing; }
    void setMinimumColumnSpacing(double spacing) { m_columnSpacing = spacing; }
    // Between items of one column.
    double minimumInteritemSpacing() const { return m_interitemSpacing; }
    void setMinimumInteritemSpacing(double spacing) { m_interitemSpacing = spacing; }
    QMargins sectionInset() const { return m_sectionInset; }
    void setSectionInset(const QMargins &inset) { m_sectionInset = inset; }
    double headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(double height) { m_headerHeight = height; }
    ItemRenderDirection itemRenderDirection() const { return m_direction; }
    void setItemRenderDirection(ItemRenderDirection direction) { m_direction = direction; }

    // The width of one column of a section, for the collection's current width.
    double columnWidth(int section = 0) const;

    void prepare() override;

private:
    int columnsFor(int section) const;
    QMargins insetFor(int section) const;
    double columnSpacingFor(int section) const;

    WeakDelegate<WaterfallLayoutDelegate> m_delegate;
    int m_columnCount = 2;
    double m_columnSpacing = 10;
    double m_interitemSpacing = 10;
    QMargins m_sectionInset;
    double m_headerHeight = 0;
    ItemRenderDirection m_direction = ItemRenderDirection::ShortestFirst;
    // While prepare runs, the width of the section being laid out: the delegate asks for it once
    // per item, and working it out again each time is most of the layout's cost at 10,000 items.
    std::optional<std::pair<int, double>> m_preparedWidth;
};
