#include "screens/library/ResultScreenTheme.h"

#include "platform/ui/ViewController.h"
#include "shell/Font.h"

#include <QAbstractButton>
#include <QLabel>

QColor ResultScreenTheme::colour(const ViewController *screen, AppColor::Name name)
{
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
    if (colour.alpha() == 255)
        return colour.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

void ResultScreenTheme::stylePillButton(
    QAbstractButton *button, const QColor &text, const QColor &border, const QColor &background, int height)
{
    button->setFixedHeight(height);
    button->setStyleSheet(
        QStringLiteral("QAbstractButton { color: %1; border: 1px solid %2; border-radius: %3px;"
                       " background: %4; padding: 0 18px; }"
                       "QAbstractButton:pressed { background: %5; }"
                       "QAbstractButton:disabled { color: %6; }")
            .arg(css(text), css(border))
            .arg(height / 2)
            .arg(css(background), css(border), css(text.darker(160))));
}

void ResultScreenTheme::styleLabel(QLabel *label, const QColor &text, const QFont &font)
{
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
}
