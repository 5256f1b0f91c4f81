#pragma once

#include "platform/ui/UserInterfaceStyle.h"

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

// The named colours of the application. Each name has a light and a dark value in the colour
// catalogue resource (":/colors/AppColors.json"); screens name them through the enumeration or,
// for a few, by their text names.
class AppColor
{
public:
    enum Name {
        appBackground,
        appDarkGray,
        appGray,
        appGreen,
        appBlueColor,
        appGrayBackground,
        appRed,
        appYellow,
        appTextTitleColor,
        appTextUltraLightGray,
        appTextPlaceholder,
        appTextGray,
        appTextLightGray,
        appTextMagenta,
        appTextYellow,
        bottomViewBgColor,
        textLightGray,
        appTextWhiteColor,
        txtViewBgColor,
        txtViewTitleColor,
        startImageBGColor,
        startImageBorderColor,
    };
    static constexpr int count = startImageBorderColor + 1;

    static QString name(Name colour);

    static QColor color(Name colour, UserInterfaceStyle style);
    // The colour as the widget shows it: in the interface style of the screen it is on.
    static QColor color(Name colour, const QWidget *widget);

    // Looks a colour up by its text name, as screens do for a few of them; nothing when the
    // catalogue has no colour of that name.
    static std::optional<QColor> named(const QString &name, UserInterfaceStyle style);
    static std::optional<QColor> named(const QString &name, const QWidget *widget);

    // The interface style in force for a widget: that of the nearest screen holding it, else the
    // application's default. Unspecified is never answered.
    static UserInterfaceStyle styleOf(const QWidget *widget);
};
