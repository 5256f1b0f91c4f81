// What a project keeps as its prompt: the user's words and the style's words as two phrases,
// never the wire's run-on form, and nothing for the style "None".

#include "SaveShareMediaViewModel.h"
#include "core/model/PromptComposer.h"
#include "platform/DeploymentConfig.h"
#include "platform/PreferencesStore.h"
#include "store/DBManager.h"
#include "store/ObjectStore.h"

#include <QTemporaryDir>
#include <QTest>

class TestProjectPrompt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forProject_data();
    void forProject();
    void aStoredResultKeepsThePromptAndTheStyleApart();
};

// Each row gives the prompt, an optional style and the text to keep. An absent style and the style
// None are separate cases, though both must leave just the prompt.
void TestProjectPrompt::forProject_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<std::optional<StyleDataModel>>("style");
    QTest::addColumn<QString>("expected");
    // The blanks around the style text are deliberate input: they must be gone from the results
    // below.
    const StyleDataModel woodblock {QStringLiteral("woodblock"), QStringLiteral("Woodblock"),
        QStringLiteral(" ukiyo-e woodblock print ")};
    QTest::newRow("a style: two phrases") << QStringLiteral("Volumetric light") << std::optional(woodblock)
                                          << QStringLiteral("Volumetric light, ukiyo-e woodblock print");
    // After a full stop the style follows with a space only. The usual comma would give
    // "harbour.,".
    QTest::newRow("a prompt that ends its phrase keeps its mark")
        << QStringLiteral("a quiet harbour.") << std::optional(woodblock)
        << QStringLiteral("a quiet harbour. ukiyo-e woodblock print");
    QTest::newRow("no style: the prompt")
        << QStringLiteral("  a fox  ") << std::optional<StyleDataModel>() << QStringLiteral("a fox");
    QTest::newRow("the style None adds nothing")
        << QStringLiteral("a fox") << std::optional(StyleDataModel::noneStyle()) << QStringLiteral("a fox");
    // The marker is stuck to the last word without a space, so it can't be found by splitting into
    // words; "a castleNo Style" must become "a castle".
    QTest::newRow("a marker the prompt brought along is not kept")
        << QStringLiteral("a castleNo Style") << std::optional(StyleDataModel::noneStyle())
        << QStringLiteral("a castle");
}

void TestProjectPrompt::forProject()
{
    QFETCH(QString, prompt);
    QFETCH(std::optional<StyleDataModel>, style);
    QFETCH(QString, expected);
    QCOMPARE(PromptComposer::forProject(prompt, style), expected);
}

// Runs the real store from a result to a saved project. The settings replaced here are
// process-wide.
void TestProjectPrompt::aStoredResultKeepsThePromptAndTheStyleApart()
{
    QTemporaryDir data;
    DeploymentConfig config;
    config.dataDir = data.path();
    // The data folder and the preferences must point into the temporary folder before the database
    // is configured.
    DeploymentConfig::setCurrent(config);
    PreferencesStore::setStandard(std::make_shared<PreferencesStore>(data.filePath("Preferences.plist")));
    DBManager::shared().configureLocalDB();
    QVERIFY(DBManager::shared().localDB());

    SaveShareMediaViewModel model;
    // The words and the style are set on the model, while the reply below echoes both as one run
    // without a comma. The two sources differ by that comma, so the stored text shows which one
    // was used.
    model.stabilityAIData.prompt = QStringLiteral("Volumetric light");
    model.currentAIStyle = StyleDataModel {
        QStringLiteral("woodblock"), QStringLiteral("Woodblock"), QStringLiteral("ukiyo-e woodblock print")};
    CutOutModel reply;
    reply.success = true;
    StabilityImages image;
    image.url = QStringLiteral("http://127.0.0.1:9/a.png");
    StabilityImageData parameters;
    // What the backend echoes: the wire's form.
    parameters.prompt = QStringLiteral("Volumetric light ukiyo-e woodblock print");
    image.data = parameters;
    reply.images = QList<StabilityImages> {image};
    model.stabilityResponseModel = reply;
    model.storeResultAsProject();
    QVERIFY(model.artSaved);

    const QList<PromptStabilityData> projects = DBManager::shared().localDB()->allPromptStabilityData();
    QCOMPARE(projects.size(), 1);
    // The comma proves that the text was composed from the model's prompt and style and not copied
    // from the echoed one.
    QCOMPARE(projects.first().propmt, std::optional<QString>("Volumetric light, ukiyo-e woodblock print"));
    // The database is closed while its temporary folder still exists, and then the global
    // preferences and configuration are put back.
    DBManager::shared().closeLocalDB();
    PreferencesStore::setStandard(nullptr);
    DeploymentConfig::setCurrent(DeploymentConfig());
}

QTEST_GUILESS_MAIN(TestProjectPrompt)
#include "tst_ProjectPrompt.moc"
