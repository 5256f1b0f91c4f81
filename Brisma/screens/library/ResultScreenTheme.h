#pragma once

#include "shell/AppColor.h"
#include "shell/StandardSize.h"

#include <QColor>
#include <QFont>
#include <QString>

class QAbstractButton;
class QLabel;
class ViewController;

// The look the result screens and the ideas sheet share: named colours in the interface style
// the screen shows, the theme font, and the few control styles they have in common.
class ResultScreenTheme
{
public:
    static QColor colour(const ViewController *screen, AppColor::Name name);
    // The application's regular or semi-bold face at a standard size.
    static QFont font(StandardSize size, bool semiBold = false);
    // "#rrggbb" or "rgba(...)" for style sheets.
    static QString css(const QColor &colour);

    // A pill-shaped button: a 1-point border, rounded to half its height, clipped.
    static void stylePillButton(QAbstractButton *button, const QColor &text, const QColor &border,
        const QColor &background, int height);
    static void styleLabel(QLabel *label, const QColor &text, const QFont &font);
};
