/*
 * Follows a prompt through composing, sending, saving as a project and saving to the history, and
 * checks at each place whether the trailing No Style is there. PromptComposer makes two texts from
 * the same prompt and style: one for the request, which ends in the marker once if the style is
 * None, and one for the records, which leaves it out. The tests after that use a scripted server,
 * the local database and the preferences, with a new WorkflowFixture for each test.
 */
#include "SaveShareMediaViewModel.h"
#include "cli/WorkflowFixture.h"
#include "core/model/PromptComposer.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "store/LocalDataManager.h"
#include "store/PreferenceKeys.h"

#include <QTest>
#include <memory>

// QTest data columns need a type known to QMetaType, and a std::optional of an own type is not
// known by itself.
Q_DECLARE_METATYPE(std::optional<StyleDataModel>)

// With the None style a request ends in "No Style" (the wire format). The words are a marker:
// the history and the projects never show them, and a prompt taken back from either is never
// sent with them twice.
class TestNoneStyleMarker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void composedAndRecordedTexts_data();
    void composedAndRecordedTexts();

    void promptFromTheHistoryIsSentWithOneMarkerAndStoredWithout();
    void historyNeverShowsTheMarker();
    void projectsStoredWithTheMarkerShowWithoutIt();

private:
    std::unique_ptr<WorkflowFixture> m_fixture;
};

void TestNoneStyleMarker::init()
{
    m_fixture = std::make_unique<WorkflowFixture>();
    QVERIFY(m_fixture->isValid());
    DBManager::shared().configureLocalDB();
    QVERIFY(DBManager::shared().localDB());
}

void TestNoneStyleMarker::cleanup()
{
    m_fixture.reset();
}

void TestNoneStyleMarker::composedAndRecordedTexts_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<std::optional<StyleDataModel>>("style");
    QTest::addColumn<bool>("expertMode");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("recorded");

    const std::optional<StyleDataModel> none = StyleDataModel::noneStyle();
    const std::optional<StyleDataModel> oil = StyleDataModel {QString(), "Oil", " oil painting"};
    QTest::newRow("typed prompt, None, expert")
        << "a lighthouse" << none << true << "a lighthouse No Style" << "a lighthouse";
    QTest::newRow("history entry with the marker, None, expert")
        << "a lighthouse No Style" << none << true << "a lighthouse No Style" << "a lighthouse";
    // Both markers at the end are taken off before one is added for the request.
    QTest::newRow("history entry with the marker twice")
        << "a lighthouse No Style No Style" << none << true << "a lighthouse No Style" << "a lighthouse";
    // No space stands before the marker here, so a search for the words with a leading space would
    // miss it; the sent text gets the space.
    QTest::newRow("None chosen in expert mode wrote the words into the field")
        << "a castleNo Style" << none << true << "a castle No Style" << "a castle";
    // The old marker goes before the style's words are added; otherwise the request would read "a
    // lighthouse No Style oil painting".
    QTest::newRow("history entry with the marker, another style")
        << "a lighthouse No Style" << oil << true << "a lighthouse oil painting" << "a lighthouse oil painting";
    QTest::newRow("history entry with the marker, simple mode")
        << "a lighthouse No Style" << none << false << "a lighthouse No Style" << "a lighthouse";
    // The marker counts at the end alone: the leading No Style survives, and the sent text gets
    // one more at its end.
    QTest::newRow("the words inside a prompt are the user's")
        << "No Style poster" << none << true << "No Style poster No Style" << "No Style poster";
}

void TestNoneStyleMarker::composedAndRecordedTexts()
{
    QFETCH(QString, prompt);
    QFETCH(std::optional<StyleDataModel>, style);
    QFETCH(bool, expertMode);
    QFETCH(QString, sent);
    QFETCH(QString, recorded);
    // The mode matters to forHistory() alone; composed() does not take it.
    QCOMPARE(PromptComposer::composed(prompt, style), sent);
    QCOMPARE(PromptComposer::forHistory(prompt, style, expertMode), recorded);
}

void TestNoneStyleMarker::promptFromTheHistoryIsSentWithOneMarkerAndStoredWithout()
{
    m_fixture->setReachable(false); // no catalogue requests in the way
    AIArtGeneratorViewModel viewModel;
    RecordingGeneratorDelegate screen;
    viewModel.delegate = &screen;
    m_fixture->setReachable(true);
    // A backend that echoes the prompt as it came, marker and all.
    m_fixture->server().enqueue(QStringLiteral("/generate/v2/prompt"),
        WorkflowFixture::successReply(1, QStringLiteral("a lighthouse No Style")));

    viewModel.promtText = QStringLiteral("a lighthouse No Style");
    viewModel.currentAIStyle = StyleDataModel::noneStyle();
    viewModel.isShowAdvancedOption = true;
    viewModel.generate();
    LocalDataManager::shared().savePromptToHistory(viewModel.promptForHistory());
    QTRY_COMPARE(screen.finished.size(), 1);

    // first() is the generate request because the backend was out of reach while the view model
    // was being built.
    const ReceivedRequest request = m_fixture->server().received().first();
    QCOMPARE(QString::fromUtf8(request.part(QStringLiteral("prompt"))->content),
        QStringLiteral("a lighthouse No Style"));

    // Takes over the request's data and style together with the reply. Both the prompt typed and
    // the prompt echoed still carry the marker, so storing has to leave it out.
    SaveShareMediaViewModel result;
    result.stabilityAIData = viewModel.stabilityAIData;
    result.currentAIStyle = viewModel.currentAIStyle;
    result.stabilityResponseModel = screen.finished.first();
    result.storeResultAsProject();
    QVERIFY(result.artSaved);
    const QList<PromptStabilityData> projects = DBManager::shared().localDB()->allPromptStabilityData();
    QCOMPARE(projects.size(), 1);
    QCOMPARE(projects.first().propmt, QStringLiteral("a lighthouse"));
    QCOMPARE(LocalDataManager::shared().getPromptHistory()->first().prompt, QStringLiteral("a lighthouse"));
}

void TestNoneStyleMarker::historyNeverShowsTheMarker()
{
    // An entry recorded before the marker was kept out, as the file holds it.
    const auto older = LocalDataManager::encodeHistory({PromptDataModel {1, "a fox in the snow No Style", 1.0}});
    QVERIFY(older);
    // Written to the preferences directly, so the entry keeps its marker and does not pass through
    // savePromptToHistory().
    PreferencesStore::standard().setValue(PreferenceKeys::promptHistoryData, *older);

    LocalDataManager::shared().savePromptToHistory(QStringLiteral("a lighthouse No Style"));
    const auto history = LocalDataManager::shared().getPromptHistory();
    QVERIFY(history);
    QCOMPARE(history->size(), 2);
    // The newest entry comes first, so the prompt just saved precedes the older one.
    QCOMPARE(history->at(0).prompt, QStringLiteral("a lighthouse"));
    QCOMPARE(history->at(1).prompt, QStringLiteral("a fox in the snow"));
}

void TestNoneStyleMarker::projectsStoredWithTheMarkerShowWithoutIt()
{
    ObjectStore *store = DBManager::shared().localDB();
    PromptStabilityData older;
    older.propmt = QStringLiteral("a fox in the snow No Style");
    older.isDraft = true;
    QVERIFY(store->write([&] { return store->add(older); }));
    const std::optional<PromptStabilityData> read = store->promptStabilityData(older._id);
    QVERIFY(read);
    // Checks the text as it comes back from the store, which is what a project list would show,
    // and not the older object, which was given the marker.
    QCOMPARE(read->propmt, QStringLiteral("a fox in the snow"));
}

QTEST_GUILESS_MAIN(TestNoneStyleMarker)
#include "tst_NoneStyleMarker.moc"
