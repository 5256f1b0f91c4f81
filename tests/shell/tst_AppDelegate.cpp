/*
 * Calls the application delegate's launch, link and termination hooks and reads back what they
 * did. Recording SDKs installed in init() write into one shared log, and every entry also samples
 * the store and the saved theme, so the log shows the order of the calls and how far start-up had
 * come at each. init() gives each test its own data folder, a closed store and an empty log.
 * cleanup() closes the store and removes the SDKs before it deletes the folder.
 */
#include "platform/DeploymentConfig.h"
#include "platform/DesktopColorScheme.h"
#include "platform/PlatformServices.h"
#include "platform/PreferencesStore.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/KeyboardAvoidanceManager.h"
#include "platform/sdk/OutsideSdks.h"
#include "platform/sdk/PushNotificationSdk.h"
#include "platform/sdk/SocialNetworkSdk.h"
#include "shell/app/AppDelegate.h"
#include "shell/theme/ThemeManager.h"
#include "store/DBManager.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Gives a fixed preference and remembers whether it was asked, which tells a first launch from a
// later one.
class AnsweringColorScheme : public DesktopColorScheme
{
public:
    explicit AnsweringColorScheme(Preference preference)
        : m_preference(preference)
    {
    }
    void read(QObject *context, Answer answer) override
    {
        asked = true;
        // The answer comes from the event loop, after read() has returned, and is dropped if the
        // context dies first. It reads a member, so the scheme must stay alive until then.
        QTimer::singleShot(0, context, [this, answer] { answer(m_preference); });
    }
    bool asked = false;

private:
    Preference m_preference;
};

// Every outside call lands in one log, with what the store looked like at that moment, so the
// order of the start-up sequence can be read back.
struct StartupLog
{
    QStringList entries;

    // Builds entries such as "push prompt [store open, theme none]". The store and the theme are
    // read at the moment of the call, since both can change later in the start-up.
    void note(const QString &call)
    {
        const bool storeOpen = DBManager::shared().localDB() != nullptr;
        const auto theme = Helper::integerForKey(PreferenceKeys::selectedTheme);
        // The arg() with several strings fills all places in one pass, so a "%2" inside the call
        // text is not taken for a place. "none" keeps a missing theme apart from a saved 0, which
        // is dark.
        entries << QStringLiteral("%1 [store %2, theme %3]")
                       .arg(call, storeOpen ? QStringLiteral("open") : QStringLiteral("closed"),
                           theme ? QString::number(*theme) : QStringLiteral("none"));
    }
};

class RecordingKeyboard : public KeyboardAvoidanceManager
{
public:
    explicit RecordingKeyboard(StartupLog &log)
        : m_log(log)
    {
    }
    void setEnabled(bool enabled) override
    {
        m_enabled = enabled;
        // A bool is written as a number, so switching on reads "enabled=1".
        m_log.note(QStringLiteral("keyboard enabled=%1").arg(enabled));
    }
    bool isEnabled() const override { return m_enabled; }

private:
    StartupLog &m_log;
    bool m_enabled = false;
};

class RecordingAnalytics : public AnalyticsSdk
{
public:
    explicit RecordingAnalytics(StartupLog &log)
        : m_log(log)
    {
    }
    void configure(const QString &file) override
    {
        // The quotes make an empty file name visible in the log.
        m_log.note(QStringLiteral("analytics configure '%1'").arg(file));
    }

private:
    StartupLog &m_log;
};

class RecordingPush : public PushNotificationSdk
{
public:
    explicit RecordingPush(StartupLog &log)
        : m_log(log)
    {
    }
    void setLogLevel(int level, int visual) override
    {
        m_log.note(QStringLiteral("push log levels %1 %2").arg(level).arg(visual));
    }
    void initialize(const QVariantMap &options) override
    {
        // Only the number of options is logged, enough to see that the launch options were handed
        // on.
        m_log.note(QStringLiteral("push initialise %1 options").arg(options.size()));
    }
    void setAppId(const QString &appId) override { m_log.note(QStringLiteral("push app id %1").arg(appId)); }
    void promptForPushNotifications(std::function<void(bool)>) override
    {
        m_log.note(QStringLiteral("push prompt"));
    }

private:
    StartupLog &m_log;
};

class RecordingSocial : public SocialNetworkSdk
{
public:
    explicit RecordingSocial(StartupLog &log)
        : m_log(log)
    {
    }
    void applicationDidFinishLaunching(const QVariantMap &options) override
    {
        m_log.note(QStringLiteral("social launch %1 options").arg(options.size()));
    }
    // Accepts only the scheme "fb123", so that a test can see both a link that is taken and one
    // that is refused.
    bool openUrl(const QUrl &url, const QVariantMap &) override
    {
        m_log.note(QStringLiteral("social open %1").arg(url.toString()));
        return url.scheme() == QLatin1String("fb123");
    }
    void activateApp() override { m_log.note(QStringLiteral("social active")); }

private:
    StartupLog &m_log;
};

} // namespace

class TestAppDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void startUpRunsInItsOrder();
    void launchStartsInTheChosenTheme_data();
    void launchStartsInTheChosenTheme();
    void aStoreThatCannotOpenDoesNotStopTheLaunch();
    void linksGoToTheSocialNetwork();
    void terminationCountsOnlyAQualifyingRun_data();
    void terminationCountsOnlyAQualifyingRun();

private:
    std::unique_ptr<QTemporaryDir> m_dataDir;
    // The recorders keep references to this object, so init() empties it in place and it must live
    // as long as they are in use.
    StartupLog m_log;
};

void TestAppDelegate::init()
{
    m_dataDir = std::make_unique<QTemporaryDir>();
    DeploymentConfig config;
    config.dataDir = m_dataDir->path();
    config.pushAppId = QStringLiteral("5eb5a37e-b458-11e3-ac11-000c2940e62c");
    // Goes before the standard preferences are dropped, so that whatever opens them next finds the
    // new folder.
    DeploymentConfig::setCurrent(config);
    PreferencesStore::setStandard(nullptr);
    // Start-up must find the store closed, or the log could not show at which step it is opened.
    DBManager::shared().closeLocalDB();
    m_log = {};
    OutsideSdks::setKeyboardManager(std::make_shared<RecordingKeyboard>(m_log));
    OutsideSdks::setAnalytics(std::make_shared<RecordingAnalytics>(m_log));
    OutsideSdks::setPush(std::make_shared<RecordingPush>(m_log));
    OutsideSdks::setSocialNetwork(std::make_shared<RecordingSocial>(m_log));
    // The shared helper outlives each test, and the termination test sets this flag to true in one
    // of its rows.
    Helper::shared().isNewSessionComplete = false;
}

void TestAppDelegate::cleanup()
{
    DBManager::shared().closeLocalDB();
    PreferencesStore::setStandard(nullptr);
    // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and the list needs a single one.
    for (auto reset :
        {+[] { OutsideSdks::setKeyboardManager(nullptr); }, +[] { OutsideSdks::setAnalytics(nullptr); },
            +[] { OutsideSdks::setPush(nullptr); }, +[] { OutsideSdks::setSocialNetwork(nullptr); }})
        reset();
    // Last, when the store in this folder has been closed.
    m_dataDir.reset();
}

void TestAppDelegate::startUpRunsInItsOrder()
{
    // Saved before the launch, so every entry must show theme 1. Any step that overwrote the
    // choice would show up in the entries after it.
    Helper::setValue(1, PreferenceKeys::selectedTheme);
    AppDelegate delegate;
    QVERIFY(delegate.didFinishLaunchingWithOptions({{QStringLiteral("url"), QStringLiteral("x")}}));

    // The change from "closed" to "open" between the second and third entries fixts where the
    // store is opened: after analytics and before the push service.
    const QStringList expected {
        "keyboard enabled=1 [store closed, theme 1]",
        "analytics configure '' [store closed, theme 1]",
        "push log levels 6 0 [store open, theme 1]",
        "push initialise 1 options [store open, theme 1]",
        "push app id 5eb5a37e-b458-11e3-ac11-000c2940e62c [store open, theme 1]",
        "social launch 1 options [store open, theme 1]",
    };
    QCOMPARE(m_log.entries, expected);
    // The theme the user chose is left as it was.
    QCOMPARE(Helper::integerForKey(PreferenceKeys::selectedTheme), std::optional<qint64>(1));
}

void TestAppDelegate::launchStartsInTheChosenTheme_data()
{
    using Desktop = DesktopColorScheme::Preference;
    // An invalid variant means that no theme has been saved yet; 1 is light and 0 is dark.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<Desktop>("desktop");
    QTest::addColumn<Theme>("theme");
    // In the two rows with a saved theme the desktop prefers the opposite, so the row passes only
    // if the saved one wins.
    QTest::newRow("light chosen last time") << QVariant(1) << Desktop::dark << Theme::light;
    QTest::newRow("dark chosen last time") << QVariant(0) << Desktop::light << Theme::dark;
    QTest::newRow("first launch, the desktop prefers light") << QVariant() << Desktop::light << Theme::light;
    QTest::newRow("first launch, the desktop prefers dark") << QVariant() << Desktop::dark << Theme::dark;
    // Without a saved theme or a preference the launch falls back to dark.
    QTest::newRow("first launch, the desktop says nothing") << QVariant() << Desktop::none << Theme::dark;
}

void TestAppDelegate::launchStartsInTheChosenTheme()
{
    QFETCH(QVariant, stored);
    QFETCH(DesktopColorScheme::Preference, desktop);
    QFETCH(Theme, theme);
    Helper::setValue(stored, PreferenceKeys::selectedTheme);
    auto scheme = std::make_shared<AnsweringColorScheme>(desktop);
    PlatformServices::setDesktopColorScheme(scheme);
    // The delegate is a temporary and is gone after this statement, while the desktop's answer can
    // arrive later, so applying the answer must not depend on it.
    AppDelegate().didFinishLaunchingWithOptions({});
    // Waits because the desktop answers from the event loop.
    QTRY_COMPARE(ThemeManager::currentTheme(), theme);
    // Only a first launch asks the desktop; nothing is written for the user.
    QCOMPARE(scheme->asked, !stored.isValid());
    // A new store reads the file itself. On a first launch the key must still be missing, so that
    // the desktop is asked again next time.
    QCOMPARE(
        PreferencesStore(PreferencesStore::standardFilePath()).value(PreferenceKeys::selectedTheme), stored);
    // cleanup() does not reset these two, and both are shared by the process, so the next row
    // would otherwise start with this row's desktop.
    PlatformServices::setDesktopColorScheme(nullptr);
    ThemeManager::setDesktopPreference(DesktopColorScheme::Preference::none);
}

void TestAppDelegate::aStoreThatCannotOpenDoesNotStopTheLaunch()
{
    // A folder where the store file should be: it cannot be opened as a database.
    QVERIFY(QDir().mkpath(DBManager::defaultFilePath()));
    AppDelegate delegate;
    // The launch still reports success, although the store stays closed.
    QVERIFY(delegate.didFinishLaunchingWithOptions({}));
    QVERIFY(!DBManager::shared().localDB());
    QCOMPARE(m_log.entries.size(), 6); // every later step still ran
    QCOMPARE(ThemeManager::currentTheme(), Theme::dark);
}

void TestAppDelegate::linksGoToTheSocialNetwork()
{
    AppDelegate delegate;
    // The delegate returns what the social SDK says about the link: true for its own scheme, false
    // for a web address.
    QVERIFY(delegate.openURL(QUrl(QStringLiteral("fb123://authorize")), {}));
    QVERIFY(!delegate.openURL(QUrl(QStringLiteral("https://example.org/")), {}));
    delegate.applicationDidBecomeActive();
    // Takes the first two words of the entry and leaves out the bracket with the store and theme,
    // which do not matter here.
    QCOMPARE(m_log.entries.last().section(QLatin1Char(' '), 0, 1), QStringLiteral("social active"));
    QCOMPARE(delegate.configurationForConnectingSceneSession(QStringLiteral("role")).name,
        QStringLiteral("Default Configuration"));
}

void TestAppDelegate::terminationCountsOnlyAQualifyingRun_data()
{
    QTest::addColumn<bool>("reviewPopUpDismissed");
    QTest::addColumn<qint64>("sessionsAfter");
    QTest::newRow("the review pop-up was dismissed") << true << qint64(4);
    QTest::newRow("any other run") << false << qint64(3);
}

void TestAppDelegate::terminationCountsOnlyAQualifyingRun()
{
    QFETCH(bool, reviewPopUpDismissed);
    QFETCH(qint64, sessionsAfter);
    // Starts from 3, so a run that qualifies ends at 4 and any other stays at 3.
    Helper::setValue(3, PreferenceKeys::totalAppSessionCount);
    Helper::shared().isNewSessionComplete = reviewPopUpDismissed;
    AppDelegate().applicationWillTerminate();
    QCOMPARE(
        Helper::integerForKey(PreferenceKeys::totalAppSessionCount), std::optional<qint64>(sessionsAfter));
}

QTEST_MAIN(TestAppDelegate)
#include "tst_AppDelegate.moc"
