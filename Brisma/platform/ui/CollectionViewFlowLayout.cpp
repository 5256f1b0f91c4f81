/*
 * Walks the sections in order and packs their items into lines, keeping a running end of the
 * content along the scrolling axis. The same sums serve both directions, with width and height
 * swapped where sizes are read and frames built. Item counts come from the collection, so they
 * must be current before prepare runs. The results go to the base class in one step at the end.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"

#include <cmath>

CollectionViewFlowLayout::CollectionViewFlowLayout(QObject *parent)
    : CollectionViewLayout(parent)
{
}

void CollectionViewFlowLayout::prepare()
{
    CollectionView *view = collectionView();
    if (!view) {
        setAttributes({});
        setContentSize({});
        return;
    }
    // Null both without a delegate and with one that does not size flow items; the layout's own
    // values then apply throughout.
    auto *delegate = dynamic_cast<CollectionViewDelegateFlowLayout *>(view->delegate());
    const bool vertical = m_direction == ScrollDirection::Vertical;
    // "Across" is the fixed extent (width for vertical scrolling), "along" the scrolling one.
    const double across = vertical ? view->width() : view->height();
    QList<CollectionViewLayoutAttributes> attributes;
    double along = 0; // the end of the content so far, along the scrolling axis

    for (int section = 0; section < view->numberOfSections(); ++section) {
        const QMargins inset = delegate
            ? delegate->insetForSectionAt(view, this, section).value_or(m_sectionInset)
            : m_sectionInset;
        const double lineSpacing = delegate
            ? delegate->minimumLineSpacingForSectionAt(view, this, section).value_or(m_lineSpacing)
            : m_lineSpacing;
        const double itemSpacing = delegate
            ? delegate->minimumInteritemSpacingForSectionAt(view, this, section).value_or(m_interitemSpacing)
            : m_interitemSpacing;
        const QSizeF header = delegate
            ? delegate->referenceSizeForHeaderInSection(view, this, section).value_or(m_headerSize)
            : m_headerSize;
        const double headerExtent = vertical ? header.height() : header.width();
        // The layout's default header size is an unset QSizeF, whose extents are -1, so no header
        // is made unless a size is given.
        if (headerExtent > 0) {
            const QRectF frame
                = vertical ? QRectF(0, along, across, headerExtent) : QRectF(along, 0, headerExtent, across);
            // A header has the same index path as its section's first item; the kind tells them
            // apart.
            attributes.append({IndexPath::forItem(0, section), frame.toAlignedRect(), sectionHeaderKind});
            along += headerExtent;
        }

        const double leadInset = vertical ? inset.top() : inset.left();
        const double trailInset = vertical ? inset.bottom() : inset.right();
        const double startAcross = vertical ? inset.left() : inset.top();
        const double room = across - startAcross - (vertical ? inset.right() : inset.bottom());
        along += leadInset;
        double lineStart = along;
        double lineExtent = 0; // the thickest item of the current line
        double position = startAcross;
        bool lineEmpty = true;
        const int items = view->numberOfItemsInSection(section);
        for (int item = 0; item < items; ++item) {
            const IndexPath path = IndexPath::forItem(item, section);
            const QSizeF size
                = delegate ? delegate->sizeForItemAt(view, this, path).value_or(m_itemSize) : m_itemSize;
            const double itemAcross = vertical ? size.width() : size.height();
            const double itemAlong = vertical ? size.height() : size.width();
            // With a width of 320, no insets, items 100 wide and spacing 10, three items end at
            // 100, 210 and 320 and fit; the fourth would end at 430 and wraps. The half pixel lets
            // fractional widths fill a line. An item wider than the room stays on its line if it
            // is the first there, so no empty line comes before it.
            if (!lineEmpty && position + itemAcross > startAcross + room + 0.5) {
                lineStart += lineExtent + lineSpacing;
                position = startAcross;
                lineExtent = 0;
            }
            const QRectF frame = vertical ? QRectF(position, lineStart, size.width(), size.height())
                                          : QRectF(lineStart, position, size.width(), size.height());
            // Only the frame is rounded; the running sums stay fractional, so rounding errors do
            // not add up along a line.
            attributes.append({path,
                QRect(QPoint(std::lround(frame.x()), std::lround(frame.y())),
                    QSize(std::lround(frame.width()), std::lround(frame.height()))),
                QString()});
            position += itemAcross + itemSpacing;
            lineExtent = std::max(lineExtent, itemAlong);
            lineEmpty = false;
        }
        // Line spacing is added only on a wrap, so none follows the last line. A section without
        // items still takes up its two insets.
        along = lineStart + lineExtent + trailInset;
    }
    setAttributes(attributes);
    const int end = static_cast<int>(std::ceil(along));
    setContentSize(vertical ? QSize(view->width(), end) : QSize(end, view->height()));
}
