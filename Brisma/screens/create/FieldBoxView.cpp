/*
 * Paints a filled rounded box with a thin edge, looking its colours up at each paint instead of
 * storing them.
 */
#include "screens/create/FieldBoxView.h"

#include "shell/theme/AppColor.h"

#include <QPainter>
#include <QPainterPath>

FieldBoxView::FieldBoxView(QWidget *parent, double cornerRadius)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
{
}

void FieldBoxView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel inwards puts the middle of the 1 px line on pixel centres, so the edge stays
    // sharp and isn't cut off at the border of the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_cornerRadius, m_cornerRadius);
    painter.fillPath(shape, AppColor::color(AppColor::txtViewBgColor, this));
    painter.setPen(QPen(AppColor::color(AppColor::startImageBorderColor, this), 1.0));
    painter.drawPath(shape);
}
