#pragma once

#include "shell/InterfaceStyle.h"

#include <optional>

class QWidget;

// The interface style a widget shows: the nearest override on it or one of its parents, else the
// application's default. Overriding also gives the widget a palette made of the named colours of
// that style, which its children inherit, so plain widgets follow the theme too.
class InterfaceStyleOverride
{
public:
    static void apply(QWidget *widget, InterfaceStyle style);
    static std::optional<InterfaceStyle> of(const QWidget *widget);
    static InterfaceStyle effective(const QWidget *widget);

    static InterfaceStyle applicationDefault();
    static void setApplicationDefault(InterfaceStyle style);
};
