#pragma once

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
};
