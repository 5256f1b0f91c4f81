/*
 * Paints a flat text button by hand: the title centred, with a one-pixel line along the bottom
 * edge. sizeHint() leaves the room around the text that paintEvent() relies on.
 */
#include "shell/widgets/NiceButton.h"

#include <QPainter>

QColor NiceButton::underlineColor()
{
    return QColor::fromRgbF(0.6494f, 0.8155f, 1.0f);
}

NiceButton::NiceButton(QWidget *parent)
    : NiceButton(QString(), parent)
{
}

NiceButton::NiceButton(const QString &title, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
}

QSize NiceButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    // A title measuring 50 by 16 asks for 54 by 22.
    return QSize(text.width() + 4, text.height() + 6);
}

void NiceButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor textColour = palette().color(QPalette::ButtonText);
    if (isDown())
        textColour.setAlphaF(0.5f);
    painter.setPen(textColour);
    // The text area stops one pixel short of the bottom, the row that the underline fills.
    painter.drawText(rect().adjusted(0, 0, 0, -1), Qt::AlignCenter | Qt::TextSingleLine, text());
    painter.fillRect(QRect(0, height() - 1, width(), 1), underlineColor());
}
