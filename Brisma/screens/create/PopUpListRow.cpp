/*
 * Draws one list row as a button whose title sits in a child cell, built once in the constructor
 * and left without text for the list to fill through titleLabel(). Enter and leave events keep
 * m_hovered and ask for a repaint. paintEvent then turns hover, press and keyboard focus into one
 * rounded highlight behind the title.
 */
#include "screens/create/PopUpListRow.h"

#include "shell/theme/AppColor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

PopUpListRow::PopUpListRow(QWidget *parent)
    : QAbstractButton(parent)
{
    setFixedHeight(rowHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *cell = makeCell();
    // The attribute covers the cell's children too, so a press on the title text reaches the row.
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(cell);
}

// The list's row cell with its radio icon hidden: only the title shows.
QWidget *PopUpListRow::makeCell()
{
    auto *cell = new QWidget(this);
    cell->setObjectName(QStringLiteral("popUpListCell"));
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(18, 0, 18, 0);
    m_titleLabel = new QLabel(cell);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::RichText);
    QFont font = m_titleLabel->font();
    font.setPixelSize(15);
    m_titleLabel->setFont(font);
    layout->addWidget(m_titleLabel);
    return cell;
}

void PopUpListRow::paintEvent(QPaintEvent *)
{
    // A row at rest paints nothing. Pressing wins over hover and focus: 0.8 opacity against 0.45.
    if (!m_hovered && !isDown() && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor highlight = AppColor::color(AppColor::startImageBorderColor, this);
    highlight.setAlphaF(isDown() ? 0.8f : 0.45f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(highlight);
    painter.drawRoundedRect(QRectF(rect()).adjusted(6, 2, -6, -2), 10, 10);
}

void PopUpListRow::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void PopUpListRow::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}
