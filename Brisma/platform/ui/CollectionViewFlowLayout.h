#pragma once

#include "platform/ui/CollectionViewLayout.h"

#include <QMargins>
#include <QSizeF>

// Items in lines, one after the other: rows that wrap when the content scrolls vertically,
// columns that wrap when it scrolls horizontally (a strip or a pager). Sizes and spacing come
// from the layout or, per item and section, from a CollectionViewDelegateFlowLayout delegate.
class CollectionViewFlowLayout : public CollectionViewLayout
{
    Q_OBJECT

public:
    enum class ScrollDirection { Vertical, Horizontal };

    explicit CollectionViewFlowLayout(QObject *parent = nullptr);

    ScrollDirection scrollDirection() const { return m_direction; }
    void setScrollDirection(ScrollDirection direction) { m_direction = direction; }
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF &size) { m_itemSize = size; }
    double minimumLineSpacing() const { return m_lineSpacing; }
    void setMinimumLineSpacing(double spacing) { m_lineSpacing = spacing; }
    double minimumInteritemSpacing() const { return m_interitemSpacing; }
    void setMinimumInteritemSpacing(double spacing) { m_interitemSpacing = spacing; }
    QMargins sectionInset() const { return m_sectionInset; }
    void setSectionInset(const QMargins &inset) { m_sectionInset = inset; }
    QSizeF headerReferenceSize() const { return m_headerSize; }
    void setHeaderReferenceSize(const QSizeF &size) { m_headerSize = size; }

    bool scrollsHorizontally() const override { return m_direction == ScrollDirection::Horizontal; }
    void prepare() override;

private:
    ScrollDirection m_direction = ScrollDirection::Vertical;
    QSizeF m_itemSize {50, 50};
    double m_lineSpacing = 10;
    double m_interitemSpacing = 10;
    QMargins m_sectionInset;
    QSizeF m_headerSize;
};
