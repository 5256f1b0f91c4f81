#pragma once

#include <QProxyStyle>

// The application's widget style: the platform's, without its square focus boxes (the focus ring
// draws one that follows each control's shape instead).
class AppStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;

    // Sets the style and the focus ring up for the whole application.
    static void install();
};
