/*
 * Checks the colour table for both interface styles and the ways to look a colour up: by enum
 * value, by text name, and for a widget whose style comes from the screen around it.
 */
#include "platform/ui/ViewController.h"
#include "shell/theme/AppColor.h"

#include <QTest>
#include <QWidget>

class TestAppColor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyNamedColourHasALightAndADarkValue();
    void lookUpByTextName();
    void widgetsTakeTheNearestOverride();
};

void TestAppColor::everyNamedColourHasALightAndADarkValue()
{
    // Relies on the names being numbered from 0 to count - 1 without gaps, so each number casts to
    // a real name.
    for (int i = 0; i < AppColor::count; ++i) {
        const auto name = static_cast<AppColor::Name>(i);
        const QColor light = AppColor::color(name, UserInterfaceStyle::Light);
        const QColor dark = AppColor::color(name, UserInterfaceStyle::Dark);
        QVERIFY2(light.isValid() && dark.isValid(), qPrintable(AppColor::name(name)));
    }
    // The theme is only visible if the colours really differ between the styles.
    QVERIFY(AppColor::color(AppColor::appBackground, UserInterfaceStyle::Light).lightness()
        > AppColor::color(AppColor::appBackground, UserInterfaceStyle::Dark).lightness() + 150);
    // The text colour runs the other way, dark on light and light on dark. Lightness goes from 0
    // to 255, so 150 asks for a strong contrast.
    QVERIFY(AppColor::color(AppColor::appTextWhiteColor, UserInterfaceStyle::Light).lightness()
        < AppColor::color(AppColor::appTextWhiteColor, UserInterfaceStyle::Dark).lightness() - 150);
}

void TestAppColor::lookUpByTextName()
{
    QCOMPARE(AppColor::name(AppColor::startImageBorderColor), QStringLiteral("startImageBorderColor"));
    QCOMPARE(AppColor::named(QStringLiteral("appBlueColor"), UserInterfaceStyle::Dark),
        AppColor::color(AppColor::appBlueColor, UserInterfaceStyle::Dark));
    // Only a full name matches: "appBlue" is just the beginning of "appBlueColor" and gives no
    // colour.
    QCOMPARE(AppColor::named(QStringLiteral("appBlue"), UserInterfaceStyle::Dark), std::nullopt);
}

void TestAppColor::widgetsTakeTheNearestOverride()
{
    ViewController screen;
    auto *container = new QWidget(&screen);
    auto *label = new QWidget(container);
    // Without an override anywhere above the widget the default style applies, and the same goes
    // for no widget at all.
    QCOMPARE(AppColor::styleOf(label), ViewController::defaultUserInterfaceStyle());
    QCOMPARE(AppColor::styleOf(nullptr), ViewController::defaultUserInterfaceStyle());

    // The label sits two levels below the screen, so the lookup has to climb past the container.
    // Both styles are tried, as one of them could equal the default and prove nothing.
    screen.setOverrideUserInterfaceStyle(UserInterfaceStyle::Light);
    QCOMPARE(AppColor::color(AppColor::appBackground, label),
        AppColor::color(AppColor::appBackground, UserInterfaceStyle::Light));
    screen.setOverrideUserInterfaceStyle(UserInterfaceStyle::Dark);
    QCOMPARE(AppColor::named(QStringLiteral("appTextWhiteColor"), label),
        AppColor::color(AppColor::appTextWhiteColor, UserInterfaceStyle::Dark));
}

QTEST_MAIN(TestAppColor)
#include "tst_AppColor.moc"
