/*
 * Checks how the stored theme setting, with the desktop's preference as a fallback, decides the
 * colours of screens, toolkit and menu bar. The tests write the setting through Helper, then
 * either read the current theme or apply it and look at the resulting styles, palettes and style
 * sheets. The setting and the desktop preference are shared state reached through static calls, so
 * a test has to write the theme it needs before it applies one. A new ScreenFixture is built
 * before each test function or data row and dropped after it.
 */
#include "platform/ui/ToolkitColors.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/theme/AppColor.h"
#include "shell/theme/ThemeManager.h"
#include "shell/theme/ThemeRoles.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QMenuBar>
#include <QTest>

class TestThemeManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void readsTheStoredTheme_data();
    void readsTheStoredTheme();
    void applyingRecoloursTheScreenAndTheToolkit();
    void aChangedThemeReachesEveryOpenScreenThatTakesIt();
    void theMenuBarTakesTheThemeOutsideEveryScreen();

private:
    std::unique_ptr<ScreenFixture> m_fixture;
};

void TestThemeManager::init()
{
    m_fixture = std::make_unique<ScreenFixture>();
    // Qt Test does not run the test function when init fails, so the tests can use m_fixture
    // without checking it again.
    QVERIFY(m_fixture->isValid());
}

void TestThemeManager::cleanup()
{
    m_fixture.reset();
}

// A stored value outranks the desktop: 0 stays dark though the desktop prefers light, and 1 stays
// light though it prefers dark. The desktop counts only when nothing is stored, and dark is the
// answer when it is silent too.
void TestThemeManager::readsTheStoredTheme_data()
{
    using Desktop = DesktopColorScheme::Preference;
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<Desktop>("desktop");
    QTest::addColumn<Theme>("theme");
    QTest::newRow("absent, the desktop silent: dark") << QVariant() << Desktop::none << Theme::dark;
    QTest::newRow("absent, the desktop prefers light") << QVariant() << Desktop::light << Theme::light;
    QTest::newRow("absent, the desktop prefers dark") << QVariant() << Desktop::dark << Theme::dark;
    QTest::newRow("0 is dark") << QVariant(0) << Desktop::none << Theme::dark;
    QTest::newRow("0 is dark whatever the desktop prefers") << QVariant(0) << Desktop::light << Theme::dark;
    QTest::newRow("1 is light") << QVariant(1) << Desktop::dark << Theme::light;
    // With the desktop silent, an absent value would give dark, so light here shows that false is
    // taken as a stored value that is not 0.
    QTest::newRow("a stored false is not the number 0") << QVariant(false) << Desktop::none << Theme::light;
}

void TestThemeManager::readsTheStoredTheme()
{
    QFETCH(QVariant, stored);
    QFETCH(DesktopColorScheme::Preference, desktop);
    QFETCH(Theme, theme);
    // An invalid QVariant removes the key, which makes the "absent" rows real cases of a missing
    // setting.
    Helper::setValue(stored, PreferenceKeys::selectedTheme);
    ThemeManager::setDesktopPreference(desktop);
    QCOMPARE(ThemeManager::currentTheme(), theme);
    // The preference is set by a static call and would otherwise carry over into later rows and
    // tests.
    ThemeManager::setDesktopPreference(DesktopColorScheme::Preference::none);
}

void TestThemeManager::applyingRecoloursTheScreenAndTheToolkit()
{
    ViewController screen;
    auto *label = new QLabel(QStringLiteral("Settings"), &screen);

    Helper::setValue(1, PreferenceKeys::selectedTheme);
    ThemeManager::applyCurrentTheme(&screen);
    QCOMPARE(screen.overrideUserInterfaceStyle(), UserInterfaceStyle::Light);
    QCOMPARE(label->palette().color(QPalette::Window),
        AppColor::color(AppColor::appBackground, UserInterfaceStyle::Light));
    // The same call must also refresh the toolkit's global colours, which belong to no screen.
    QCOMPARE(ToolkitColors::current().textPrimary,
        AppColor::color(AppColor::appTextWhiteColor, UserInterfaceStyle::Light));

    // Going on to dark on the same screen shows that a second call replaces the style set by the
    // first.
    Helper::setValue(0, PreferenceKeys::selectedTheme);
    ThemeManager::applyCurrentTheme(&screen);
    QCOMPARE(screen.overrideUserInterfaceStyle(), UserInterfaceStyle::Dark);
    QCOMPARE(label->palette().color(QPalette::WindowText),
        AppColor::color(AppColor::appTextWhiteColor, UserInterfaceStyle::Dark));
    // This overload takes a widget instead of a style; the label has none of its own, so Dark must
    // come from its screen.
    QCOMPARE(AppColor::color(AppColor::appBackground, label),
        AppColor::color(AppColor::appBackground, UserInterfaceStyle::Dark));
}

void TestThemeManager::aChangedThemeReachesEveryOpenScreenThatTakesIt()
{
    ViewController *root = m_fixture->show(new ViewController);
    auto *covered = new ViewController;
    root->present(covered, false);
    Helper::setValue(0, PreferenceKeys::selectedTheme);
    // Both screens get an explicit style here, which marks them as screens that take the theme.
    ThemeManager::applyCurrentTheme(root);
    ThemeManager::applyCurrentTheme(covered);
    auto *title = new QLabel(QStringLiteral("Title"), root);
    ThemeRoles::setTextColor(title, {AppColor::appTextTitleColor});
    // A screen that follows the one presenting it rather than the theme.
    auto *follower = new ViewController;
    covered->present(follower, false);

    Helper::setValue(1, PreferenceKeys::selectedTheme);
    // No screen is passed in, so the call has to find root and the covered screen itself.
    ThemeManager::applyCurrentThemeToOpenScreens();

    QCOMPARE(root->effectiveUserInterfaceStyle(), UserInterfaceStyle::Light);
    QCOMPARE(covered->effectiveUserInterfaceStyle(), UserInterfaceStyle::Light);
    // The follower's own style must stay Unspecified. It still turns Light, because its effective
    // style comes from the screen presenting it.
    QCOMPARE(follower->overrideUserInterfaceStyle(), UserInterfaceStyle::Unspecified);
    QCOMPARE(follower->effectiveUserInterfaceStyle(), UserInterfaceStyle::Light);
    QCOMPARE(title->palette().color(QPalette::WindowText),
        AppColor::color(AppColor::appTextTitleColor, UserInterfaceStyle::Light));
}

void TestThemeManager::theMenuBarTakesTheThemeOutsideEveryScreen()
{
    const QString sheet = QStringLiteral("QMenuBar { background: @appBackground; color: @appTextTitleColor; }");
    const QString dark = ThemeRoles::resolveStyleSheet(sheet, UserInterfaceStyle::Dark);
    const QString light = ThemeRoles::resolveStyleSheet(sheet, UserInterfaceStyle::Light);
    // If both styles resolved to the same text, the comparisons below could not tell a followed
    // theme from an ignored one.
    QVERIFY(dark != light);

    Helper::setValue(0, PreferenceKeys::selectedTheme);
    ViewController *root = m_fixture->show(new ViewController);
    ThemeManager::applyCurrentTheme(root);
    auto *bar = new QMenuBar;
    // The bar has no parent yet, so its style cannot come from a screen and has to be given before
    // the sheet is resolved.
    ThemeManager::applyCurrentThemeToChrome(bar);
    ThemeRoles::setStyleSheet(bar, sheet);
    m_fixture->window()->setMenuBar(bar);
    QCOMPARE(bar->styleSheet(), dark);

    Helper::setValue(1, PreferenceKeys::selectedTheme);
    ThemeManager::applyCurrentThemeToOpenScreens();
    // The bar was not passed in again: the call for open screens must reach it as well and resolve
    // its placeholders anew.
    QCOMPARE(bar->styleSheet(), light);
}

// Supplies main with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestThemeManager)
#include "tst_ThemeManager.moc"
