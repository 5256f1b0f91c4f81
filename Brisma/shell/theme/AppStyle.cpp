#include "shell/theme/AppStyle.h"

#include "shell/theme/FocusRing.h"

#include <QApplication>
#include <QStyleFactory>

void AppStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::install()
{
    // Fusion looks the same on every desktop; the screens draw their own look over it.
    QApplication::setStyle(new AppStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    FocusRing::install();
}
