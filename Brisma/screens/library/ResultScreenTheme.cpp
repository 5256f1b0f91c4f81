/*
 * Supplies the fonts, colours and control styles of the result screens by way of AppColor, Font
 * and ThemeRoles. colour() settles a name to a fixed QColor for the theme in force at the call,
 * whereas the style functions pass colour names on to ThemeRoles.
 */
#include "screens/library/ResultScreenTheme.h"

#include "platform/ui/ViewController.h"
#include "shell/theme/Font.h"
#include "shell/theme/ThemeRoles.h"

#include <QAbstractButton>
#include <QLabel>

QColor ResultScreenTheme::colour(const ViewController *screen, AppColor::Name name)
{
    // A null screen counts as light.
    const bool dark = screen && screen->effectiveUserInterfaceStyle() == UserInterfaceStyle::Dark;
    return AppColor::color(name, dark ? UserInterfaceStyle::Dark : UserInterfaceStyle::Light);
}

QFont ResultScreenTheme::font(StandardSize size, bool semiBold)
{
    const FontName name = semiBold ? FontName::myRiadSemiBold : FontName::myRiadRegular;
    return Font {FontType::installed(name), FontSize::standard(size)}.instance();
}

QString ResultScreenTheme::css(const QColor &colour)
{
    return ThemeRoles::css(colour);
}

void ResultScreenTheme::stylePillButton(QAbstractButton *button, const QString &text, const QString &border,
    const QString &background, int height, const QString &darkBackground)
{
    button->setFixedHeight(height);
    // The first arg() fills %1 and %2 together, the next two take %3 and %4 in turn. A height of
    // 48 gives a radius of 24. The border colour doubles as the fill while pressed.
    const auto sheet = [&](const QString &fill) {
        return QStringLiteral("QAbstractButton { color: %1; border: 1px solid %2; border-radius: %3px;"
                              " background: %4; padding: 0 18px; }"
                              "QAbstractButton:pressed { background: %2; }"
                              "QAbstractButton:disabled { color: @appTextPlaceholder; }")
            .arg(text, border)
            .arg(height / 2)
            .arg(fill);
    };
    // With no dark fill given, both themes get the same sheet.
    ThemeRoles::setStyleSheet(
        button, sheet(background), sheet(darkBackground.isEmpty() ? background : darkBackground));
}

void ResultScreenTheme::styleLabel(QLabel *label, AppColor::Name text, const QFont &font)
{
    label->setFont(font);
    ThemeRoles::setTextColor(label, {text});
}
