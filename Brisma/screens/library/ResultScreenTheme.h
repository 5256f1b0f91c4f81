#pragma once

#include "shell/theme/AppColor.h"
#include "shell/theme/StandardSize.h"

#include <QColor>
#include <QFont>
#include <QString>

class QAbstractButton;
class QLabel;
class ViewController;

// The look the result screens and the ideas sheet share: the theme font and the few control
// styles they have in common. Colours are bound by name (see ThemeRoles), so they follow the theme
// and survive any restyle.
class ResultScreenTheme
{
public:
    static QColor colour(const ViewController *screen, AppColor::Name name);
    // The application's regular or semi-bold face at a standard size.
    static QFont font(StandardSize size, bool semiBold = false);
    // "#rrggbb" or "rgba(...)" for style sheets.
    static QString css(const QColor &colour);

    // A pill-shaped button: a 1-point border, rounded to half its height, clipped. Colours are
    // style-sheet colours, named ones written "@name" (e.g. "@appBlueColor", "white"); the dark
    // theme may have a fill of its own.
    static void stylePillButton(QAbstractButton *button, const QString &text, const QString &border,
        const QString &background, int height, const QString &darkBackground = {});
    static void styleLabel(QLabel *label, AppColor::Name text, const QFont &font);
};
