/*
 * A rounded container that lays a blur view behind its children and paints a thin edge around it.
 * The background colour is kept here and also passed to the blur as an overlay, so it shows
 * whether the view is frosted or not. Size and corner radius go on to the blur in reduced form, to
 * keep it within the edge.
 */
#include "screens/create/FrostedContainerView.h"

#include "shell/theme/AppColor.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/BlurView.h"

#include <QPainter>
#include <QPainterPath>

FrostedContainerView::FrostedContainerView(QWidget *parent, double cornerRadius)
    : QWidget(parent)
    , m_blur(new BlurView(this))
    , m_cornerRadius(cornerRadius)
{
    // The blur lies inside the hairline edge, which this view paints around it.
    m_blur->setTintFromPalette(true);
    // The blur is inset by 1 px, so its radius is 1 smaller to stay parallel to the edge: 12 gives
    // 11. The lower bound keeps a radius under 1 from going negative.
    m_blur->setCornerRadius(std::max(0.0, cornerRadius - 1.0));
    ThemeRoles::setColor(m_blur, QPalette::Window, {AppColor::bottomViewBgColor, 0.82});
    // Puts the blur at the bottom of the stack, under the row's contents.
    m_blur->lower();
}

void FrostedContainerView::backdropChanged()
{
    // Without frost the blur is hidden, so a change behind the view needs no refresh.
    if (m_frosted)
        m_blur->refreshSoon();
}

void FrostedContainerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_blur->setGeometry(rect().adjusted(1, 1, -1, -1));
}

void FrostedContainerView::setBackgroundColor(const QColor &colour)
{
    m_background = colour;
    // The colour goes to both painters, so switching the frost on or off later needs no new call.
    m_blur->setOverlayColor(colour);
    update();
}

void FrostedContainerView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    m_blur->setCornerRadius(std::max(0.0, radius - 1.0));
    update();
}

void FrostedContainerView::setFrosted(bool frosted)
{
    // Only one of the two looks is active: hiding the blur hands the background to paintEvent(),
    // which then draws no edge either.
    m_frosted = frosted;
    m_blur->setVisible(frosted);
    update();
}

void FrostedContainerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_cornerRadius, m_cornerRadius);
    // Frosted, the blur paints the background colour over its tint; unfrosted, it is all there is.
    if (!m_frosted && m_background.alpha() > 0)
        painter.fillPath(shape, m_background);
    if (m_frosted) {
        QColor edge = AppColor::color(AppColor::startImageBorderColor, this);
        edge.setAlphaF(0.7f);
        painter.setPen(QPen(edge, 1.0));
        painter.drawPath(shape);
    }
}
