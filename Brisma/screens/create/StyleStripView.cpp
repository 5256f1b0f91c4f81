#include "screens/create/StyleStripView.h"

#include "platform/ui/SidewaysWheel.h"
#include "platform/ui/ViewAnimation.h"
#include "screens/create/AIStyleCollectionCell.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

StyleStripView::StyleStripView(QWidget *parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
{
    setObjectName(QStringLiteral("mostPopularPromptCollectionView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_content->setObjectName(QStringLiteral("styleStripContent"));
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"
                                 " #styleStripContent { background: transparent; }"));
    viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double StyleStripView::tileSide() const
{
    return std::max(0.0, (width() - 50.0) / 4.0);
}

void StyleStripView::reloadData(int count)
{
    m_count = std::max(0, count);
    while (m_cells.size() > m_count)
        delete m_cells.takeLast();
    while (m_cells.size() < m_count) {
        auto *cell = new AIStyleCollectionCell(m_content);
        const int index = int(m_cells.size());
        connect(cell, &AIStyleCollectionCell::tapped, this, [this, index] { emit didSelectItem(index); });
        m_cells.append(cell);
        cell->show();
    }
    if (m_configure) {
        for (int index = 0; index < m_count; ++index)
            m_configure(m_cells.at(index), index);
    }
    layoutTiles();
}

AIStyleCollectionCell *StyleStripView::cellForItem(int index) const
{
    return index >= 0 && index < m_cells.size() ? m_cells.at(index) : nullptr;
}

void StyleStripView::scrollToItemCentered(int index, bool animated)
{
    if (index < 0 || index >= m_count)
        return;
    const double side = tileSide();
    const double tileCentre = sideInset + index * (side + spacing) + side / 2.0;
    QScrollBar *bar = horizontalScrollBar();
    const int target = std::clamp(
        int(std::lround(tileCentre - viewport()->width() / 2.0)), bar->minimum(), bar->maximum());
    if (m_scrollAnimation)
        m_scrollAnimation->stop();
    if (!animated) {
        bar->setValue(target);
        return;
    }
    const int start = bar->value();
    m_scrollAnimation = ViewAnimation::animate(this, 0.3, [bar, start, target](double progress) {
        bar->setValue(int(std::lround(start + (target - start) * progress)));
    });
}

void StyleStripView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const int side = int(std::floor(tileSide()));
    if (height() != side)
        setFixedHeight(side);
    layoutTiles();
}

void StyleStripView::wheelEvent(QWheelEvent *event)
{
    if (m_scrollAnimation)
        m_scrollAnimation->stop();
    SidewaysWheel::scroll(horizontalScrollBar(), event);
}

void StyleStripView::layoutTiles()
{
    const double side = tileSide();
    const int sideInt = int(std::floor(side));
    for (int index = 0; index < m_cells.size(); ++index) {
        const int x = int(std::lround(sideInset + index * (side + spacing)));
        m_cells.at(index)->setGeometry(x, 0, sideInt, sideInt);
    }
    const int contentWidth
        = m_count > 0 ? int(std::ceil(2 * sideInset + m_count * side + (m_count - 1) * spacing)) : 0;
    m_content->resize(std::max(contentWidth, viewport()->width()), sideInt);
}
