/*
 * Checks that colours bound to a widget by role keep following the style of the screen the widget
 * sits in. The tests bind text colours, palette roles, style sheets and icons through ThemeRoles,
 * then change something above the widget: a parent's sheet, the screen's style, or the screen
 * itself. The widget is not bound again after that, so a right colour at the end shows that the
 * binding updated itself. Placeholder resolution is tested apart from widgets, as plain text in
 * and text out.
 */
#include "platform/ui/ViewController.h"
#include "shell/theme/AppColor.h"
#include "shell/theme/ThemeRoles.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Scans each pixel and keeps the one with the highest HSL lightness, on a scale of 0 to 255. Among
// equals the first one found wins, and an image without pixels gives black.
QColor lightest(const QImage &image)
{
    QColor found = Qt::black;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.lightness() > found.lightness())
                found = pixel;
        }
    }
    return found;
}

} // namespace

class TestThemeRoles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boundTextColourSurvivesARestyleAbove_data();
    void boundTextColourSurvivesARestyleAbove();
    void everyBindingFollowsTheScreensStyle();
    void aWidgetMovedToAnotherScreenTakesItsStyle();
    void styleSheetPlaceholders_data();
    void styleSheetPlaceholders();
};

void TestThemeRoles::boundTextColourSurvivesARestyleAbove_data()
{
    QTest::addColumn<QStringList>("parentSheets");
    // The sheets of a row are set on the parent one after the other, and only the state after the
    // last one is checked.
    QTest::newRow("a sheet on the parent") << QStringList {QStringLiteral("background: #101010;")};
    QTest::newRow("the parent restyled twice") << QStringList {
        QStringLiteral("QWidget { font-size: 15px; }"), QStringLiteral("background: #202020;")};
    // The first sheet asks for black text, the opposite of the bound colour, so a leftover of it
    // in the label would show.
    QTest::newRow("the sheet taken away again") << QStringList {QStringLiteral("color: black;"), QString()};
}

void TestThemeRoles::boundTextColourSurvivesARestyleAbove()
{
    QFETCH(QStringList, parentSheets);
    ViewController screen;
    screen.setOverrideUserInterfaceStyle(UserInterfaceStyle::Dark);
    auto *parent = new QWidget(&screen);
    auto *label = new QLabel(QStringLiteral("MMMMMMMM"), parent);
    (new QVBoxLayout(parent))->addWidget(label);
    // The parent has a sheet before the label is bound, so the binding starts out under style
    // sheet handling and not only meets it later.
    parent->setStyleSheet(QStringLiteral("background: #101010;"));
    ThemeRoles::setTextColor(label, {AppColor::appTextWhiteColor});
    screen.resize(200, 80);
    parent->resize(200, 80);
    // Showing the screen makes Qt polish the widgets, so the sheets below restyle widgets that are
    // already in use.
    screen.show();

    // Setting a sheet makes Qt restyle the children too, which can overwrite a palette colour set
    // earlier. The binding has to put its colour back after each one.
    for (const QString &sheet : parentSheets)
        parent->setStyleSheet(sheet);

    const QColor wanted = AppColor::color(AppColor::appTextWhiteColor, UserInterfaceStyle::Dark);
    QCOMPARE(label->palette().color(QPalette::WindowText), wanted);
    // What is painted, not only what the palette says: the text must be the lightest thing drawn,
    // over whatever background the sheets give (or a mid grey where they give none).
    QImage image(label->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the fill, stray light ones could pass for text.
    image.fill(QColor(128, 128, 128));
    label->render(&image);
    // The grey fill has lightness 128 and the sheet background #202020 has 32, so only text drawn
    // in a light colour gets above 200. On failure the message names the lightest colour found.
    QVERIFY2(lightest(image).lightness() > 200, qPrintable(lightest(image).name()));
}

void TestThemeRoles::everyBindingFollowsTheScreensStyle()
{
    ViewController screen;
    screen.setOverrideUserInterfaceStyle(UserInterfaceStyle::Dark);
    auto *label = new QLabel(QStringLiteral("Title"), &screen);
    auto *panel = new QWidget(&screen);
    // The button sits in the panel and not directly in the screen, so the change of style has to
    // reach deeper than the screen's own children.
    auto *button = new QPushButton(panel);
    ThemeRoles::setTextColor(label, {AppColor::appTextTitleColor});
    ThemeRoles::setStyleSheet(panel, QStringLiteral("background: @appGrayBackground;"));
    QList<QColor> drawnWith;
    // The callback turns a colour into an icon. Recording its argument shows both which colours it
    // was given and how often it was called.
    ThemeRoles::setIcon(button, {AppColor::appTextGray}, [&drawnWith](const QColor &colour) {
        drawnWith.append(colour);
        QPixmap pixmap(8, 8);
        pixmap.fill(colour);
        return QIcon(pixmap);
    });

    // This single change is the only trigger; none of the three bindings is touched afterwards.
    screen.setOverrideUserInterfaceStyle(UserInterfaceStyle::Light);

    const auto light = [](AppColor::Name name) { return AppColor::color(name, UserInterfaceStyle::Light); };
    QCOMPARE(label->palette().color(QPalette::WindowText), light(AppColor::appTextTitleColor));
    // The placeholder must be resolved again from the original sheet, since the text set for Dark
    // no longer contains a name to replace.
    QCOMPARE(panel->styleSheet(),
        QStringLiteral("background: %1;").arg(light(AppColor::appGrayBackground).name()));
    // Exactly two calls are expected: one for Dark when the icon is bound and one for Light after
    // the change. A needless redraw would add a third entry and fail.
    QCOMPARE(drawnWith,
        (QList<QColor> {
            AppColor::color(AppColor::appTextGray, UserInterfaceStyle::Dark), light(AppColor::appTextGray)}));
    QCOMPARE(button->icon().pixmap(8, 8).toImage().pixelColor(4, 4), light(AppColor::appTextGray));
}

void TestThemeRoles::aWidgetMovedToAnotherScreenTakesItsStyle()
{
    ViewController darkScreen;
    darkScreen.setOverrideUserInterfaceStyle(UserInterfaceStyle::Dark);
    ViewController lightScreen;
    lightScreen.setOverrideUserInterfaceStyle(UserInterfaceStyle::Light);
    auto *holder = new QWidget(&darkScreen);
    auto *label = new QLabel(holder);
    // The second member is the opacity, so the binding has to apply 0.5 again to whichever colour
    // the style gives.
    ThemeRoles::setColor(label, QPalette::WindowText, {AppColor::appTextGray, 0.5});
    QColor dark = AppColor::color(AppColor::appTextGray, UserInterfaceStyle::Dark);
    dark.setAlphaF(0.5f);
    QCOMPARE(label->palette().color(QPalette::WindowText), dark);

    // Only the holder changes parent. The label's own parent stays the same, so its binding must
    // notice a move further up. From here on lightScreen owns both widgets and deletes them.
    holder->setParent(&lightScreen);

    QColor light = AppColor::color(AppColor::appTextGray, UserInterfaceStyle::Light);
    light.setAlphaF(0.5f);
    QCOMPARE(label->palette().color(QPalette::WindowText), light);
}

void TestThemeRoles::styleSheetPlaceholders_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("expected");
    // Expected texts are built from the Light colour, because the test function resolves its
    // sheets for Light.
    const QColor blue = AppColor::color(AppColor::appBlueColor, UserInterfaceStyle::Light);
    QTest::newRow("a name") << QStringLiteral("color: @appBlueColor;")
                            << QStringLiteral("color: %1;").arg(blue.name());
    // The number after the slash is an opacity in percent, written as an alpha out of 255: 255 *
    // 40 / 100 = 102.
    QTest::newRow("a name at 40 %") << QStringLiteral("border: 1px solid @appBlueColor/40;")
                                    << QStringLiteral("border: 1px solid rgba(%1, %2, %3, 102);")
                                           .arg(blue.red())
                                           .arg(blue.green())
                                           .arg(blue.blue());
    // The number after the star is the factor of QColor::darker; 150 divides the brightness by
    // 1.5. An opaque result is written as a #rrggbb name, not as rgba.
    QTest::newRow("a name darkened") << QStringLiteral("background: @appBlueColor*150;")
                                     << QStringLiteral("background: %1;").arg(blue.darker(150).name());
    // With both suffixes the star comes first: the colour is darkened, then given its alpha of
    // 102.
    QTest::newRow("darkened and translucent") << QStringLiteral("@appBlueColor*150/40")
                                              << QStringLiteral("rgba(%1, %2, %3, 102)")
                                                     .arg(blue.darker(150).red())
                                                     .arg(blue.darker(150).green())
                                                     .arg(blue.darker(150).blue());
    // The second @ ends the first name, so no separator is needed between them.
    QTest::newRow("two names in a row")
        << QStringLiteral("@appBlueColor@appBlueColor") << blue.name() + blue.name();
    // The text is the beginning of a known name, appBlueColor, yet it is left alone: names must
    // match as a whole.
    QTest::newRow("an unknown name stays")
        << QStringLiteral("color: @appBlue;") << QStringLiteral("color: @appBlue;");
    QTest::newRow("no names") << QStringLiteral("QLabel { border: none; }")
                              << QStringLiteral("QLabel { border: none; }");
}

void TestThemeRoles::styleSheetPlaceholders()
{
    QFETCH(QString, sheet);
    QFETCH(QString, expected);
    QCOMPARE(ThemeRoles::resolveStyleSheet(sheet, UserInterfaceStyle::Light), expected);
}

// A QApplication is needed here, since the tests create, show and render widgets.
QTEST_MAIN(TestThemeRoles)
#include "tst_ThemeRoles.moc"
