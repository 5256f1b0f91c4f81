#include "shell/theme/AppStyle.h"

#include "shell/theme/FocusRing.h"
#include "shell/theme/IconPainter.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

void AppStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QIcon AppStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    // The menu bar's overflow button asks for this in its constructor. The toolkit's own icon is a
    // picture file whose format it looks up by loading every image plug-in installed, libraries
    // and all: a chevron drawn in code costs nothing until a narrow window shows it.
    if (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton) {
        const QPalette palette = option ? option->palette : widget ? widget->palette() : QApplication::palette();
        const bool horizontal = standardIcon == SP_ToolBarHorizontalExtensionButton;
        return IconPainter::icon(16, palette.color(QPalette::WindowText), 1.5, [horizontal](QPainter &painter, double side) {
            if (!horizontal) {
                painter.translate(side, 0);
                painter.rotate(90);
            }
            const double unit = side / 16.0;
            for (const double left : {4.0, 9.0}) {
                const QPointF points[] {{left * unit, 4 * unit}, {(left + 4) * unit, 8 * unit}, {left * unit, 12 * unit}};
                painter.drawPolyline(points, 3);
            }
        });
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void AppStyle::install()
{
    // Fusion looks the same on every desktop; the screens draw their own look over it.
    QApplication::setStyle(new AppStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    FocusRing::install();
}
