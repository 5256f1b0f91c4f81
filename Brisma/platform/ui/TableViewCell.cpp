/*
 * Adds two child widgets to a row, a separator line and a highlight, and shows or hides them as
 * the table and the pressed state ask. No Qt layout manages them: resizeEvent places both by hand,
 * and setSeparator calls it so that a new inset counts without a resize.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/ToolkitColors.h"

TableViewCell::TableViewCell(QWidget *parent)
    : CollectionViewCell(parent)
    , m_separator(new QWidget(this))
    , m_highlight(new QWidget(this))
{
    m_separator->setObjectName(QStringLiteral("tableSeparator"));
    m_separator->setAttribute(Qt::WA_StyledBackground);
    // Without this the strip would take presses meant for the row beneath it.
    m_separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_separator->hide();
    m_highlight->setAttribute(Qt::WA_StyledBackground);
    m_highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_highlight->setStyleSheet(
        QStringLiteral("background: %1;").arg(ToolkitColors::current().pressedSurface.name(QColor::HexArgb)));
    m_highlight->hide();
}

void TableViewCell::setHighlighted(bool highlighted)
{
    CollectionViewCell::setHighlighted(highlighted);
    const bool show = highlighted && m_selectionStyle == SelectionStyle::Default;
    m_highlight->setVisible(show);
    // Goes under its siblings, so that the row's content stays readable over it.
    if (show)
        m_highlight->lower();
}

void TableViewCell::setSeparator(bool visible, const QColor &color, int leftInset)
{
    m_separatorInset = leftInset;
    m_separator->setStyleSheet(QStringLiteral("background: %1;").arg(color.name(QColor::HexArgb)));
    m_separator->setVisible(visible);
    m_separator->raise();
    resizeEvent(nullptr);
}

bool TableViewCell::isSeparatorVisible() const
{
    // isVisible would also be false while the table itself is hidden; this reads only the
    // separator's own setting.
    return !m_separator->isHidden();
}

void TableViewCell::resizeEvent(QResizeEvent *)
{
    // At width 320 and inset 16 the line starts at x 16 and is 304 wide; a row narrower than the
    // inset gets width 0.
    m_separator->setGeometry(m_separatorInset, height() - 1, std::max(0, width() - m_separatorInset), 1);
    m_highlight->setGeometry(rect());
}
