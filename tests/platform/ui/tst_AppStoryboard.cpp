#include "shell/widgets/AppStoryboard.h"

#include <QTest>
#include <memory>

class StyleListScreen : public ViewController
{
    Q_OBJECT
};
BRISMA_STORYBOARD_SCREEN(exportMode, StyleListScreen)

class ForgottenScreen : public ViewController
{
    Q_OBJECT
};

class MislabelledScreen : public ViewController
{
    Q_OBJECT
};

class TestAppStoryboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void namesAreTheStoryboardFileNames();
    void instantiateMakesANewScreenOfTheRegisteredType();
    void packagingFaults_data();
    void packagingFaults();

private:
    QStringList m_faults;
};

void TestAppStoryboard::init()
{
    m_faults.clear();
    AppStoryboard::setPackagingFaultHandler([this](const QString &message) { m_faults << message; });
}

void TestAppStoryboard::cleanup()
{
    AppStoryboard::setPackagingFaultHandler({});
}

void TestAppStoryboard::namesAreTheStoryboardFileNames()
{
    QCOMPARE(AppStoryboard(AppStoryboard::main).rawValue(), QStringLiteral("Main"));
    QCOMPARE(AppStoryboard(AppStoryboard::other).rawValue(), QStringLiteral("Other"));
    QCOMPARE(AppStoryboard(AppStoryboard::exportMode).rawValue(), QStringLiteral("ExportMode"));
    QCOMPARE(AppStoryboard(AppStoryboard::profile).rawValue(), QStringLiteral("Profile"));
}

void TestAppStoryboard::instantiateMakesANewScreenOfTheRegisteredType()
{
    const AppStoryboard storyboard(AppStoryboard::exportMode);
    QVERIFY(storyboard.contains(QStringLiteral("StyleListScreen")));
    std::unique_ptr<StyleListScreen> first(storyboard.instantiate<StyleListScreen>());
    std::unique_ptr<StyleListScreen> second(storyboard.instantiate<StyleListScreen>());
    QVERIFY(first);
    QVERIFY(second);
    QVERIFY(first.get() != second.get());
    QVERIFY2(!first->parentWidget(), "whoever presents the screen owns it");
    QVERIFY(m_faults.isEmpty());
}

void TestAppStoryboard::packagingFaults_data()
{
    QTest::addColumn<int>("storyboard");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected");

    QTest::newRow("registered in another storyboard") << int(AppStoryboard::main) << "StyleListScreen"
                                                      << "StyleListScreen is not in the storyboard \"Main\"";
    QTest::newRow("never registered") << int(AppStoryboard::profile) << "ForgottenScreen"
                                      << "ForgottenScreen is not in the storyboard \"Profile\"";
    QTest::newRow("identifier makes another type")
        << int(AppStoryboard::other) << "MislabelledScreen"
        << "made a StyleListScreen for the identifier MislabelledScreen";
}

void TestAppStoryboard::packagingFaults()
{
    QFETCH(int, storyboard);
    QFETCH(QString, type);
    QFETCH(QString, expected);

    AppStoryboard::registerScreen(AppStoryboard::other, QStringLiteral("MislabelledScreen"),
        [] { return static_cast<ViewController *>(new StyleListScreen); });
    const AppStoryboard board(static_cast<AppStoryboard::Name>(storyboard));
    ViewController *made = nullptr;
    if (type == QLatin1String("StyleListScreen"))
        made = board.instantiate<StyleListScreen>();
    else if (type == QLatin1String("ForgottenScreen"))
        made = board.instantiate<ForgottenScreen>();
    else
        made = board.instantiate<MislabelledScreen>();
    QCOMPARE(made, nullptr);
    QCOMPARE(m_faults.size(), 1);
    QVERIFY2(m_faults.first().contains(expected), qPrintable(m_faults.first()));
}

QTEST_MAIN(TestAppStoryboard)
#include "tst_AppStoryboard.moc"
