/*
 * Gives a switch its colours, shape, thumb and timing in one place, so that the switches passed to
 * it look alike.
 */
#include "screens/create/ExpertSwitchLook.h"

#include "shell/theme/AppColor.h"
#include "shell/widgets/CustomSwitch.h"
#include "shell/widgets/NamedImage.h"

void ExpertSwitchLook::apply(CustomSwitch *customSwitch, const QWidget *context)
{
    // A panel may be styled before its switches exist, so null is accepted and ignored.
    if (!customSwitch)
        return;
    // A fixed blue stands in if the named colour can't be found; the off colour below falls back
    // to light gray in the same way.
    customSwitch->setOnTintColor(
        AppColor::named(QStringLiteral("appBlueColor"), context).value_or(QColor(0, 122, 255)));
    customSwitch->setOffTintColor(
        AppColor::named(QStringLiteral("appTextUltraLightGray"), context).value_or(QColor(Qt::lightGray)));
    customSwitch->setCornerRadius(0.5);
    customSwitch->setThumbCornerRadius(0.5);
    customSwitch->setThumbTintColor(Qt::transparent);
    customSwitch->setThumbImage(NamedImage::named(QStringLiteral("Ellipse 20")));
    customSwitch->setThumbImageAspectFit(true);
    customSwitch->setAnimationDuration(0.25);
}
