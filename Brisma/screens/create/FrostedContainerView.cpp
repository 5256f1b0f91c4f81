#include "screens/create/FrostedContainerView.h"

#include "shell/AppColor.h"

#include <QPainter>
#include <QPainterPath>

FrostedContainerView::FrostedContainerView(QWidget *parent, double cornerRadius)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
{
}

void FrostedContainerView::setBackgroundColor(const QColor &colour)
{
    m_background = colour;
    update();
}

void FrostedContainerView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void FrostedContainerView::setFrosted(bool frosted)
{
    m_frosted = frosted;
    update();
}

void FrostedContainerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_cornerRadius, m_cornerRadius);
    if (m_frosted) {
        QColor frost = AppColor::color(AppColor::bottomViewBgColor, this);
        frost.setAlphaF(0.82f);
        painter.fillPath(shape, frost);
    }
    if (m_background.alpha() > 0)
        painter.fillPath(shape, m_background);
    if (m_frosted) {
        QColor edge = AppColor::color(AppColor::startImageBorderColor, this);
        edge.setAlphaF(0.7f);
        painter.setPen(QPen(edge, 1.0));
        painter.drawPath(shape);
    }
}
