#include "shell/AppColor.h"
#include "shell/InterfaceStyleOverride.h"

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
    for (int i = 0; i < AppColor::count; ++i) {
        const auto name = static_cast<AppColor::Name>(i);
        const QColor light = AppColor::color(name, InterfaceStyle::light);
        const QColor dark = AppColor::color(name, InterfaceStyle::dark);
        QVERIFY2(light.isValid() && dark.isValid(), qPrintable(AppColor::name(name)));
    }
    // The theme is only visible if the colours really differ between the styles.
    QVERIFY(AppColor::color(AppColor::appBackground, InterfaceStyle::light).lightness()
        > AppColor::color(AppColor::appBackground, InterfaceStyle::dark).lightness() + 150);
    QVERIFY(AppColor::color(AppColor::appTextWhiteColor, InterfaceStyle::light).lightness()
        < AppColor::color(AppColor::appTextWhiteColor, InterfaceStyle::dark).lightness() - 150);
}

void TestAppColor::lookUpByTextName()
{
    QCOMPARE(AppColor::name(AppColor::startImageBorderColor), QStringLiteral("startImageBorderColor"));
    QCOMPARE(AppColor::named(QStringLiteral("appBlueColor"), InterfaceStyle::dark),
        AppColor::color(AppColor::appBlueColor, InterfaceStyle::dark));
    QCOMPARE(AppColor::named(QStringLiteral("appBlue"), InterfaceStyle::dark), std::nullopt);
}

void TestAppColor::widgetsTakeTheNearestOverride()
{
    QWidget screen;
    auto *container = new QWidget(&screen);
    auto *label = new QWidget(container);
    QCOMPARE(InterfaceStyleOverride::effective(label), InterfaceStyleOverride::applicationDefault());

    InterfaceStyleOverride::apply(&screen, InterfaceStyle::dark);
    QCOMPARE(AppColor::color(AppColor::appBackground, label),
        AppColor::color(AppColor::appBackground, InterfaceStyle::dark));
    QCOMPARE(label->palette().color(QPalette::Window),
        AppColor::color(AppColor::appBackground, InterfaceStyle::dark));

    InterfaceStyleOverride::apply(container, InterfaceStyle::light);
    QCOMPARE(InterfaceStyleOverride::effective(label), InterfaceStyle::light);
    QCOMPARE(label->palette().color(QPalette::WindowText),
        AppColor::color(AppColor::appTextWhiteColor, InterfaceStyle::light));
    QCOMPARE(InterfaceStyleOverride::effective(&screen), InterfaceStyle::dark);
}

QTEST_MAIN(TestAppColor)
#include "tst_AppColor.moc"
