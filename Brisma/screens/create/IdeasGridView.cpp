#include "screens/create/IdeasGridView.h"

#include "platform/ui/AdaptiveColumns.h"
#include "shell/widgets/SuggestedStyleCollectionCell.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

IdeasGridView::IdeasGridView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("preDefinedIdeasCollectionView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int IdeasGridView::columnCount() const
{
    return AdaptiveColumns::count(width(), compactColumns, spacing, 2 * sideInset);
}

double IdeasGridView::columnWidth() const
{
    return AdaptiveColumns::tileWidth(width(), columnCount(), spacing, 2 * sideInset);
}

void IdeasGridView::reloadData(int count)
{
    m_count = std::max(0, count);
    while (m_cells.size() > m_count)
        delete m_cells.takeLast();
    while (m_cells.size() < m_count) {
        auto *cell = new SuggestedStyleCollectionCell(this);
        const int index = int(m_cells.size());
        connect(
            cell, &SuggestedStyleCollectionCell::tapped, this, [this, index] { emit didSelectItem(index); });
        m_cells.append(cell);
        cell->show();
    }
    if (m_configure) {
        for (int index = 0; index < m_count; ++index)
            m_configure(m_cells.at(index), index);
    }
    layoutTiles();
}

SuggestedStyleCollectionCell *IdeasGridView::cellForItem(int index) const
{
    return index >= 0 && index < m_cells.size() ? m_cells.at(index) : nullptr;
}

void IdeasGridView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (event->oldSize().width() != event->size().width())
        layoutTiles();
}

void IdeasGridView::layoutTiles()
{
    const int columns = columnCount();
    const double column = columnWidth();
    QList<double> columnHeights(columns, 0.0);
    QList<int> columnCounts(columns, 0);
    m_frames.clear();
    for (int index = 0; index < m_count; ++index) {
        // Each tile goes to the shortest column, the leftmost on a tie, as waterfalls do.
        const auto shortest = std::min_element(columnHeights.begin(), columnHeights.end());
        const int columnIndex = int(shortest - columnHeights.begin());
        const double top = columnCounts[columnIndex] > 0 ? *shortest + spacing : 0.0;
        ++columnCounts[columnIndex];
        const double height = m_heightForItem ? std::max(0.0, m_heightForItem(index, column)) : column;
        const QRectF frame(sideInset + columnIndex * (column + spacing), top, column, height);
        m_frames.append(frame);
        *shortest = frame.bottom();
        m_cells.at(index)->setGeometry(frame.toRect());
    }
    m_contentHeight = *std::max_element(columnHeights.begin(), columnHeights.end());
    emit didLayout();
}
