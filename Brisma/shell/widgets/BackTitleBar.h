#pragma once

#include "shell/theme/ThemeRoles.h"

#include <QString>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

// The row at the top of a screen pushed over another: a round back button named "Back" and the
// title, kept centred on the screen by a space as wide as the button on the other side.
struct BackTitleBar
{
    QHBoxLayout *row = nullptr;
    QToolButton *backButton = nullptr;
    QLabel *titleLabel = nullptr;

    static BackTitleBar make(QWidget *screen, const QString &backName = QStringLiteral("backButton"),
        const QString &titleName = QStringLiteral("titleLabel"));
    // The bar in the theme's colours: the title in the title colour, the back button a round grey
    // pill with `icon` drawn on it. The title's text and font are the screen's own.
    static void applyLook(QToolButton *backButton, QLabel *titleLabel, ThemeRoles::IconMaker icon);
};
