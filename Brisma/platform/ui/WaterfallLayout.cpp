/*
 * Lays out a collection view in columns of equal width whose items keep their proportions and
 * stack independently. prepare() walks the sections from top to bottom and stores the attributes
 * and content size; the small lookups supply each section's metrics, taking the delegate's answer
 * first and the layout's own value otherwise.
 */
#include "platform/ui/WaterfallLayout.h"

#include "platform/ui/CollectionView.h"

#include <cmath>

WaterfallLayout::WaterfallLayout(QObject *parent)
    : CollectionViewLayout(parent)
{
}

WaterfallLayoutDelegate *WaterfallLayout::delegate() const
{
    // A delegate set on the layout wins. Otherwise the collection view's delegate is used if it
    // also implements this interface; null leaves the layout's own values in force.
    if (WaterfallLayoutDelegate *own = m_delegate.get())
        return own;
    return collectionView() ? dynamic_cast<WaterfallLayoutDelegate *>(collectionView()->delegate()) : nullptr;
}

int WaterfallLayout::columnsFor(int section) const
{
    WaterfallLayoutDelegate *source = delegate();
    const int count = source
        ? source->columnCountForSection(collectionView(), const_cast<WaterfallLayout *>(this), section)
              .value_or(m_columnCount)
        : m_columnCount;
    // At least one column, because the count is used as a divisor for the width and for placing
    // items.
    return std::max(1, count);
}

QMargins WaterfallLayout::insetFor(int section) const
{
    WaterfallLayoutDelegate *source = delegate();
    return source ? source->insetForSectionAt(collectionView(), const_cast<WaterfallLayout *>(this), section)
                        .value_or(m_sectionInset)
                  : m_sectionInset;
}

double WaterfallLayout::columnSpacingFor(int section) const
{
    WaterfallLayoutDelegate *source = delegate();
    return source ? source
                        ->minimumColumnSpacingForSectionAt(
                            collectionView(), const_cast<WaterfallLayout *>(this), section)
                        .value_or(m_columnSpacing)
                  : m_columnSpacing;
}

double WaterfallLayout::columnWidth(int section) const
{
    // While prepare() works on this section the width is ready, so a delegate can ask for it per
    // item cheaply.
    if (m_preparedWidth && m_preparedWidth->first == section)
        return m_preparedWidth->second;
    if (!collectionView())
        return 0;
    const QMargins inset = insetFor(section);
    const int columns = columnsFor(section);
    const double room = collectionView()->width() - inset.left() - inset.right();
    // Rounded down so the columns always fit. With 300 of room, three columns and spacing 10, (300
    // - 20) / 3 gives 93, and one pixel stays free on the right.
    return std::max(0.0, std::floor((room - (columns - 1) * columnSpacingFor(section)) / columns));
}

void WaterfallLayout::prepare()
{
    CollectionView *view = collectionView();
    if (!view) {
        setAttributes({});
        setContentSize({});
        return;
    }
    WaterfallLayoutDelegate *source = delegate();
    QList<CollectionViewLayoutAttributes> attributes;
    qsizetype expected = 0;
    // One extra place per section allows for a header, which may turn out not to exist.
    for (int section = 0; section < view->numberOfSections(); ++section)
        expected += 1 + view->numberOfItemsInSection(section);
    attributes.reserve(expected);
    double top = 0;

    for (int section = 0; section < view->numberOfSections(); ++section) {
        const double header = source
            ? source->heightForHeaderInSection(view, this, section).value_or(m_headerHeight)
            : m_headerHeight;
        // A header of zero height gets no attributes and takes no room.
        if (header > 0) {
            attributes.append({IndexPath::forItem(0, section),
                QRect(0, std::lround(top), view->width(), std::lround(header)), sectionHeaderKind});
            top += header;
        }
        const QMargins inset = insetFor(section);
        const int columns = columnsFor(section);
        const double spacing = columnSpacingFor(section);
        const double itemSpacing = source
            ? source->minimumInteritemSpacingForSectionAt(view, this, section).value_or(m_interitemSpacing)
            : m_interitemSpacing;
        // Cleared so that columnWidth() works the value out afresh; the result is then kept for
        // the delegate calls below.
        m_preparedWidth.reset();
        const double width = columnWidth(section);
        m_preparedWidth = std::make_pair(section, width);
        top += inset.top();
        QList<double> heights(columns, top); // where each column's next item goes
        const int items = view->numberOfItemsInSection(section);
        for (int item = 0; item < items; ++item) {
            const IndexPath path = IndexPath::forItem(item, section);
            int column = 0;
            switch (m_direction) {
            case ItemRenderDirection::ShortestFirst:
                // On a tie the leftmost column wins: ends of 120, 80 and 80 choose column 1.
                column
                    = static_cast<int>(std::min_element(heights.cbegin(), heights.cend()) - heights.cbegin());
                break;
            case ItemRenderDirection::LeftToRight:
                column = item % columns;
                break;
            case ItemRenderDirection::RightToLeft:
                // With three columns, items 0, 1, 2 go to columns 2, 1, 0, and item 3 starts again
                // at 2.
                column = columns - 1 - item % columns;
                break;
            }
            const QSizeF size = source ? source->sizeForItemAt(view, this, path) : QSizeF(width, width);
            double height = size.height();
            // The delegate's size serves as a ratio: 200 by 300 in a column of 93 becomes 139
            // high. Without a width there is no ratio, so the height is taken as given.
            if (size.width() > 0)
                height = std::floor(size.height() * width / size.width());
            height = std::max(0.0, height);
            const double x = inset.left() + column * (width + spacing);
            attributes.append({path,
                QRect(std::lround(x), std::lround(heights[column]), std::lround(width), std::lround(height)),
                QString()});
            // The running ends stay unrounded, so rounding in the rectangles does not add up down
            // a column.
            heights[column] += height + itemSpacing;
        }
        // Each used column ends with one item spacing too many, which is taken off: ends of 210
        // and 150 with spacing 10 give 200. Starting from top keeps an empty section at the height
        // of its insets.
        double bottom = top;
        for (double columnEnd : heights)
            bottom = std::max(bottom, columnEnd - (items > 0 ? itemSpacing : 0));
        top = bottom + inset.bottom();
    }
    // Dropped at the end, since the view's width may change before columnWidth() is next asked.
    m_preparedWidth.reset();
    setAttributes(attributes);
    setContentSize(QSize(view->width(), static_cast<int>(std::ceil(top))));
}
