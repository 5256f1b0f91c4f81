/*
 * Builds the top row of a screen and, as a separate step, binds its colours to theme roles. make
 * parents the button and label to the screen but gives the row no parent, so the caller has to put
 * it into a layout.
 */
#include "shell/widgets/BackTitleBar.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr int buttonSide = 40;

} // namespace

BackTitleBar BackTitleBar::make(QWidget *screen, const QString &backName, const QString &titleName)
{
    BackTitleBar bar;
    bar.row = new QHBoxLayout;
    bar.backButton = new QToolButton(screen);
    bar.backButton->setObjectName(backName);
    bar.backButton->setAccessibleName(QCoreApplication::translate("BackTitleBar", "Back"));
    bar.backButton->setFixedSize(buttonSide, buttonSide);
    bar.backButton->setIconSize(QSize(22, 22));
    bar.backButton->setCursor(Qt::PointingHandCursor);
    bar.titleLabel = new QLabel(screen);
    bar.titleLabel->setObjectName(titleName);
    bar.row->addWidget(bar.backButton);
    // Stretch 1 gives the title all the width the two 40-pixel ends leave.
    bar.row->addWidget(bar.titleLabel, 1);
    bar.row->addSpacing(buttonSide);
    return bar;
}

void BackTitleBar::applyLook(QToolButton *backButton, QLabel *titleLabel, ThemeRoles::IconMaker icon)
{
    ThemeRoles::setTextColor(titleLabel, {AppColor::appTextWhiteColor});
    ThemeRoles::setIcon(backButton, {AppColor::appTextTitleColor}, std::move(icon));
    // Half the side makes the square button a circle: 40 / 2 gives a 20px radius.
    ThemeRoles::setStyleSheet(backButton,
        QStringLiteral("QToolButton { background: @appGrayBackground; border: none; border-radius: %1px; }")
            .arg(buttonSide / 2));
}
