/*
 * Puts a style's tile and a name band together in one grid cell. configure passes the style to the
 * tile and keeps the full name, while resizeEvent lays both out and cuts the name again from that
 * kept copy, so the two may come in either order.
 */
#include "screens/library/StyleGridCell.h"

#include "shell/widgets/AIStyleCollectionCell.h"

#include <QLabel>

namespace {

constexpr int nameHeight = 24;

} // namespace

StyleGridCell::StyleGridCell(QWidget *parent)
    : CollectionViewCell(parent)
    , m_tile(new AIStyleCollectionCell(this))
    , m_nameLabel(new QLabel(this))
{
    // The tile covers the whole cell, so without this it would be the widget under the pointer and
    // take the presses.
    m_tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameLabel->setObjectName(QStringLiteral("styleNameLabel"));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Legible on any picture: white on a dark band that follows the tile's rounded foot.
    m_nameLabel->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: rgba(0, 0, 0, 140); font-size: 11px; font-weight: 600;"
        " border-bottom-left-radius: %1px; border-bottom-right-radius: %1px; padding: 0 4px; }")
                                   .arg(AIStyleCollectionCell::containerCornerRadius));
    setCursor(Qt::PointingHandCursor);
}

void StyleGridCell::configure(const StyleDataModel &style, bool chosen)
{
    m_name = style.name;
    m_tile->configure(style, chosen);
    // The "None" tile names itself inside the tile.
    m_nameLabel->setVisible(!m_tile->showsNoneStyle());
    // The 8 is the band's padding of 4 on both sides: a cell 100 wide leaves 92 for the name.
    m_nameLabel->setText(
        m_nameLabel->fontMetrics().elidedText(style.name, Qt::ElideRight, qMax(0, width() - 8)));
    m_nameLabel->raise();
}

bool StyleGridCell::isChosen() const
{
    return m_tile->isStyleSelected;
}

void StyleGridCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    m_tile->setGeometry(rect());
    m_nameLabel->setGeometry(0, height() - nameHeight, width(), nameHeight);
    // Cut from m_name rather than from the label's text, which may already be shortened and could
    // not grow back in a wider cell.
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(m_name, Qt::ElideRight, qMax(0, width() - 8)));
    m_nameLabel->raise();
}
