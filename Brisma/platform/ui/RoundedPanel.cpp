/*
 * Paints an antialiased rounded background and works out how tall the panel must be for its
 * layout, so that code placing a card by hand can ask for its height.
 */
#include "platform/ui/RoundedPanel.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>

RoundedPanel::RoundedPanel(const QColor &fill, double radius, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_radius(radius)
{
}

void RoundedPanel::setFill(const QColor &fill)
{
    m_fill = fill;
    update();
}

void RoundedPanel::setRadius(double radius)
{
    m_radius = radius;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(path, m_fill);
}

int RoundedPanel::heightForWidth(int width) const
{
    // Without a layout the panel answers with its present height. A layout with nothing that wraps
    // has no height for width, so its size hint serves instead.
    if (!layout())
        return height();
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                         : layout()->totalSizeHint().height();
}
