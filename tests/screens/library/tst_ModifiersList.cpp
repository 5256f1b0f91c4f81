/*
 * Runs the modifier picker against a scripted local server and a recording delegate, from loading
 * the catalogue to handing the finished prompt back. The picker shows the cached catalogue first,
 * then replaces it with the reply to its request; headers open sections, and row taps add names to
 * the preview or remove them. The server and the reachability object serve all tests, while the
 * fixture and root are new for each. Queued interface work needs `runDue` and a layout pass before
 * headers and rows can be read, which the helpers take care of.
 */
#include "core/api/APIManager.h"
#include "platform/DeploymentConfig.h"
#include "platform/HttpSession.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/TableView.h"
#include "screens/library/ModifierCategoryHeaderView.h"
#include "screens/library/ModifiersListViewController.h"
#include "screens/library/ModifiersTableCell.h"
#include "store/CatalogueCache.h"
#include "support/FixedReachability.h"
#include "support/ScreenFixture.h"
#include "support/ScriptedHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Takes the create screen's place as the picker's delegate and keeps what it is handed, in order
// of arrival.
class RecordingCreateScreen : public QObject, public ModifierListDelegate
{
    Q_OBJECT

public:
    void didSelectStyle(const StyleDataModel &style) override { styles.append(style); }
    void applyPromptText(const QString &text) override { texts.append(text); }

    QList<StyleDataModel> styles;
    // One entry per call, so an empty list means that `applyPromptText` was not called, which
    // differs from a call with empty text.
    QStringList texts;
};

// The middle field is the name in lower case: "Golden hour" gets "golden hour".
EnhancerData modifier(const QString &name, const QString &category)
{
    return EnhancerData {name, name.toLower(), category};
}

// Two categories; "Soft" is in both.
QList<EnhancerData> catalogue()
{
    // The order matters, since tests address rows by index. Categories are numbered as they first
    // appear, so Mood is section 0 with Foggy, Soft and Gloomy, and Light is section 1 with Golden
    // hour and Soft.
    return {modifier(QStringLiteral("Foggy"), QStringLiteral("Mood")),
        modifier(QStringLiteral("Golden hour"), QStringLiteral("Light")),
        modifier(QStringLiteral("Soft"), QStringLiteral("Mood")),
        modifier(QStringLiteral("Soft"), QStringLiteral("Light")),
        modifier(QStringLiteral("Gloomy"), QStringLiteral("Mood"))};
}

// Builds the reply body as a plain JSON array of entries, not yet grouped by category.
QByteArray catalogueJson(const QList<EnhancerData> &entries)
{
    QJsonArray list;
    for (const EnhancerData &entry : entries)
        list.append(entry.toJson());
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

} // namespace

class tst_ModifiersList : public QObject
{
    Q_OBJECT

private:
    // Kept for the whole run, so request counts add up across tests and a queued reply that nobody
    // takes would reach the next test.
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::shared_ptr<FixedReachability> m_reachability;
    std::unique_ptr<ScreenFixture> m_fixture;
    QPointer<ViewController> m_root;
    // A member and not a local of each test, so the plain pointer the picker holds stays valid for
    // as long as a picker can live.
    RecordingCreateScreen m_createScreen;

    // The history prompt and the delegate are set before presenting, so the picker starts with
    // them. The prompt becomes the first entry of `modifiersArray` and so leads the preview; an
    // empty one adds no entry. The layout pass at the end makes headers available to the caller at
    // once.
    QPointer<ModifiersListViewController> openPicker(const QString &promptForHistory = {})
    {
        auto *picker = AppStoryboard(AppStoryboard::exportMode).instantiate<ModifiersListViewController>();
        if (!promptForHistory.isEmpty())
            picker->modifiersArray.append(promptForHistory);
        picker->delegate = &m_createScreen;
        m_root->present(picker, true);
        picker->modifiersListTableView->layoutSubviewsNow();
        return picker;
    }

    // Opens the picker on a fresh catalogue from the service, shown on screen.
    QPointer<ModifiersListViewController> openPickerWithCatalogue(const QString &promptForHistory = {})
    {
        m_server->enqueue(
            QStringLiteral("/api/data/enhancers"), ScriptedReply::json(catalogueJson(catalogue())));
        auto picker = openPicker(promptForHistory);
        // Two categories mark the arrival of the reply, so use this helper without a cached
        // catalogue of that size, which would end the wait too early. The pointer is tested first
        // because the picker may be gone. After a timeout the result is null, so callers verify it
        // before use.
        if (!QTest::qWaitFor([&] { return picker && picker->modifierObject.size() == 2; }))
            return nullptr;
        m_fixture->queue().runDue();
        return picker;
    }

    // Gives null when the section has no header view at the moment or the view is of another type.
    static ModifierCategoryHeaderView *header(ModifiersListViewController *picker, int section)
    {
        return qobject_cast<ModifierCategoryHeaderView *>(picker->modifiersListTableView->supplementaryView(
            CollectionViewLayout::sectionHeaderKind, IndexPath::forRow(0, section)));
    }

    // Gives null for a row that is not shown, as in a closed section, which has no rows.
    static ModifiersTableCell *row(ModifiersListViewController *picker, int section, int item)
    {
        return qobject_cast<ModifiersTableCell *>(
            picker->modifiersListTableView->cellForRow(IndexPath::forRow(item, section)));
    }

    // Opens a closed section and closes an open one. The queue and the layout are run afterwards
    // so that the section's rows can be tapped straight away.
    void tapHeader(ModifiersListViewController *picker, int section)
    {
        ModifierCategoryHeaderView *view = header(picker, section);
        // A failed check here leaves the helper only; the test is marked as failed but its next
        // lines still run.
        QVERIFY(view);
        QTest::mouseClick(view->headerViewButton, Qt::LeftButton);
        m_fixture->queue().runDue();
        picker->modifiersListTableView->layoutSubviewsNow();
    }

    // The section has to be open first, usually by `tapHeader`; the message names the row when it
    // is not there.
    void tapRow(ModifiersListViewController *picker, int section, int item)
    {
        ModifiersTableCell *cell = row(picker, section, item);
        QVERIFY2(
            cell, qPrintable(QStringLiteral("row %1 of section %2 is not shown").arg(item).arg(section)));
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    }

    // One flag per category in section order, so a single comparison also checks the number of
    // sections.
    static QList<bool> openSections(ModifiersListViewController *picker)
    {
        QList<bool> open;
        for (const ModifierObject &category : picker->modifierObject)
            open.append(category.isOpen);
        return open;
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        m_reachability = std::make_shared<FixedReachability>(true);
        // The manager shares this object, so a later `setReachable` takes effect without
        // installing it again.
        APIManager::shared().setReachability(m_reachability);
    }

    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        m_fixture->configure([this](DeploymentConfig &config) { config.backendBaseUrl = m_server->baseUrl(); });
        // A row of the no-network test leaves this false, so it is set back for each test.
        m_reachability->setReachable(true);
        // A request with no queued reply gets a 404, which the picker treats as a failure and so
        // keeps what it has.
        m_server->setFallbackReply(ScriptedReply::empty(404));
        // The recorder outlives each test, so texts from the one before are dropped.
        m_createScreen.texts.clear();
        m_root = m_fixture->show(new ViewController);
    }

    void cleanup()
    {
        m_fixture.reset();
        // A test that stopped early may leave a reply on hold; it is let go here so that it does
        // not reach into the next test.
        m_server->releaseHeldReplies();
    }

    void groupsAFreshCatalogueAndCachesItClosed()
    {
        // A stale cache is shown first and replaced by the reply.
        QList<ModifierObject> stale
            = ModifierObject::grouped({modifier(QStringLiteral("Old"), QStringLiteral("Old"))});
        QVERIFY(CatalogueCache::saveModifiers(stale));
        const int before = m_server->receivedCount();
        m_server->enqueue(
            QStringLiteral("/api/data/enhancers"), ScriptedReply::json(catalogueJson(catalogue())));
        const auto picker = openPicker();
        // Read right after opening, before events are processed, so this is the cache and not the
        // reply.
        QCOMPARE(picker->modifierObject, stale);

        // The stale catalogue has one category, so a size of 2 can come only from the reply.
        QTRY_COMPARE(picker->modifierObject.size(), 2);
        // Counted from `before`, because the server has also served earlier tests.
        QCOMPARE(m_server->receivedCount(), before + 1);
        QCOMPARE(m_server->received().last().method, QByteArray("GET"));
        const ModifierObject &mood = picker->modifierObject.at(0);
        QCOMPARE(mood.modifierCategory.size(), 3);
        // The last entry sent lands third in Mood, so grouping keeps the order of arrival within a
        // category.
        QCOMPARE(mood.modifierCategory.at(2).name, QStringLiteral("Gloomy"));
        QCOMPARE(picker->modifierObject.at(1).modifierCategory.first().category, QStringLiteral("Light"));
        QCOMPARE(CatalogueCache::modifiers(), std::optional<QList<ModifierObject>>(picker->modifierObject));

        m_fixture->queue().runDue();
        picker->modifiersListTableView->layoutSubviewsNow();
        QCOMPARE(picker->modifiersListTableView->numberOfSections(), 2);
        QCOMPARE(header(picker, 0)->titleLabel->text(), QStringLiteral("Mood"));
        QCOMPARE(header(picker, 1)->titleLabel->text(), QStringLiteral("Light"));
        // Mood holds three modifiers, but a closed section reports no rows.
        QCOMPARE(picker->modifiersListTableView->numberOfRowsInSection(0), 0);
    }

    void keepsTheCacheWithoutNetworkOrOnFailure_data()
    {
        QTest::addColumn<bool>("reachable");
        // Has no effect in the row without network, where no request is sent.
        QTest::addColumn<int>("status");
        QTest::newRow("no network: nothing is asked") << false << 200;
        QTest::newRow("service error") << true << 500;
        // A successful reply with an empty list must not wipe the cached catalogue.
        QTest::newRow("empty reply") << true << 200;
    }

    void keepsTheCacheWithoutNetworkOrOnFailure()
    {
        QFETCH(bool, reachable);
        QFETCH(int, status);
        const QList<ModifierObject> cached = ModifierObject::grouped(catalogue());
        QVERIFY(CatalogueCache::saveModifiers(cached));
        m_reachability->setReachable(reachable);
        const int before = m_server->receivedCount();
        // Every reply queued must be taken, or it would answer the next test's request.
        if (reachable)
            m_server->enqueue(QStringLiteral("/api/data/enhancers"),
                status == 200 ? ScriptedReply::json("[]")
                              : ScriptedReply::json(R"({"message":"down"})", status));
        const auto picker = openPicker();
        if (reachable)
            QTRY_COMPARE(m_server->receivedCount(), before + 1);
        // The checks below expect nothing to have changed, so they wait until no request is
        // active; sooner, they would pass merely because the reply had not been handled.
        QTRY_COMPARE(APIManager::shared().sessionManager().activeTaskCount(), 0);
        m_fixture->queue().runDue();
        QCOMPARE(m_server->receivedCount(), before + (reachable ? 1 : 0));
        QCOMPARE(picker->modifierObject, cached);
        QCOMPARE(CatalogueCache::modifiers(), std::optional<QList<ModifierObject>>(cached));
        QCOMPARE(picker->modifiersListTableView->numberOfSections(), 2);
    }

    void headersOpenAndCloseTheirSections()
    {
        const auto picker = openPickerWithCatalogue();
        QVERIFY(picker);
        tapHeader(picker, 1);
        QCOMPARE(openSections(picker), (QList<bool> {false, true}));
        QCOMPARE(picker->modifiersListTableView->numberOfRowsInSection(1), 2);
        QCOMPARE(header(picker, 1)->arrowAngle(), ModifierCategoryHeaderView::animatedOpenArrowAngle);
        QCOMPARE(row(picker, 1, 0)->title(), QStringLiteral("Golden hour"));

        tapHeader(picker, 0);
        // Opening a section leaves the others as they are, so both can be open together.
        QCOMPARE(openSections(picker), (QList<bool> {true, true}));
        QCOMPARE(picker->modifiersListTableView->numberOfRowsInSection(0), 3);

        tapHeader(picker, 1);
        QCOMPARE(openSections(picker), (QList<bool> {true, false}));
        QCOMPARE(picker->modifiersListTableView->numberOfRowsInSection(1), 0);
        QCOMPARE(header(picker, 1)->arrowAngle(), 0.0);
    }

    void ticksAndUnticksBuildThePreview()
    {
        const auto picker = openPickerWithCatalogue(QStringLiteral("a castle on a hill"));
        QVERIFY(picker);
        QCOMPARE(picker->previewText(), QStringLiteral("a castle on a hill"));
        tapHeader(picker, 0);
        tapHeader(picker, 1);

        tapRow(picker, 0, 0);
        tapRow(picker, 1, 0);
        const QString both = QStringLiteral("a castle on a hill, Foggy, Golden hour");
        QCOMPARE(picker->previewText(), both);
        // 18 characters of prompt, 7 for ", Foggy" and 13 for ", Golden hour" make 38; without
        // Foggy, 31 remain, as checked below.
        QCOMPARE(picker->totalStringCountLabel->text(), QStringLiteral("%1/500").arg(both.size()));
        QVERIFY(row(picker, 0, 0)->isTicked());
        QVERIFY(row(picker, 1, 0)->isTicked());
        QVERIFY(!row(picker, 0, 1)->isTicked());

        tapRow(picker, 0, 0);
        QCOMPARE(picker->previewText(), QStringLiteral("a castle on a hill, Golden hour"));
        QCOMPARE(picker->totalStringCountLabel->text(), QStringLiteral("31/500"));
        QVERIFY(!row(picker, 0, 0)->isTicked());
        // `selectedCell` holds the row indices ticked within its category, so it is empty again
        // once Foggy is unticked.
        QCOMPARE(picker->modifierObject.at(0).selectedCell, QList<qint64> {});

        QTest::mouseClick(picker->applyModifiersButton, Qt::LeftButton);
        QCOMPARE(m_createScreen.texts, QStringList {QStringLiteral("a castle on a hill, Golden hour")});
        // Applying also closes the picker; the pointer turns null once it is destroyed, which may
        // take a few turns of the event loop.
        QTRY_VERIFY(!picker);
    }

    void untickingOneOfTwoEqualNamesKeepsTheOtherTick()
    {
        const auto picker = openPickerWithCatalogue();
        QVERIFY(picker);
        tapHeader(picker, 0);
        tapHeader(picker, 1);
        tapRow(picker, 0, 1); // "Soft" of Mood
        tapRow(picker, 1, 1); // "Soft" of Light
        tapRow(picker, 0, 2); // "Gloomy"
        QCOMPARE(picker->previewText(), QStringLiteral("Soft, Soft, Gloomy"));

        // The two names are equal as text, so the tapped row decides which tick goes: one "Soft"
        // leaves the preview and Mood's stays marked.
        tapRow(picker, 1, 1);
        QCOMPARE(picker->modifiersArray, (QStringList {QStringLiteral("Soft"), QStringLiteral("Gloomy")}));
        QCOMPARE(picker->previewText(), QStringLiteral("Soft, Gloomy"));
        QVERIFY(row(picker, 0, 1)->isTicked());
        QVERIFY(!row(picker, 1, 1)->isTicked());
        // Rows 1 and 2 of Mood are Soft and Gloomy.
        QCOMPARE(picker->modifierObject.at(0).selectedCell, (QList<qint64> {1, 2}));
    }

    void aCatalogueArrivingAfterTicksClearsTheMarksButNotThePreview()
    {
        // The cache gives the picker rows to tick while the reply is still on hold.
        QVERIFY(CatalogueCache::saveModifiers(ModifierObject::grouped(catalogue())));
        m_server->enqueue(QStringLiteral("/api/data/enhancers"),
            ScriptedReply::json(catalogueJson(catalogue())).heldUntilReleased());
        const auto picker = openPicker(QStringLiteral("a fox"));
        // Waits for the request to reach the server, so the ticks below surely come before the
        // reply.
        QTRY_COMPARE(m_server->heldCount(), 1);
        tapHeader(picker, 0);
        tapHeader(picker, 1);
        tapRow(picker, 0, 0);
        tapRow(picker, 1, 0);
        QCOMPARE(picker->previewText(), QStringLiteral("a fox, Foggy, Golden hour"));

        m_server->releaseHeldReplies();
        // Both sections were open, so seeing both closed shows that the new catalogue has replaced
        // the old one.
        QTRY_COMPARE(openSections(picker), (QList<bool> {false, false}));
        m_fixture->queue().runDue();
        for (const ModifierObject &category : std::as_const(picker->modifierObject))
            QVERIFY(category.selectedCell.isEmpty());
        QCOMPARE(picker->modifiersListTableView->numberOfRowsInSection(0), 0);
        QCOMPARE(picker->previewText(), QStringLiteral("a fox, Foggy, Golden hour"));

        // Ticking again after the reply starts from the new, unticked catalogue.
        tapHeader(picker, 0);
        QVERIFY(!row(picker, 0, 0)->isTicked());
        tapRow(picker, 0, 0);
        // The earlier Foggy stays in the text without a mark, so a new tick appends it a second
        // time.
        QCOMPARE(picker->previewText(), QStringLiteral("a fox, Foggy, Golden hour, Foggy"));
    }

    // What is handed back follows the preview's entries: a prompt passed in counts as one even
    // with nothing ticked, and with no entries the delegate is not called.
    void applyHandsBackOnlyATickedPreview_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("clearFirst");
        QTest::addColumn<QStringList>("handedBack");
        QTest::newRow("nothing ticked, no prompt") << QString() << false << false << QStringList {};
        QTest::newRow("a prompt passed in, nothing ticked")
            << QStringLiteral("a fox") << false << false << QStringList {QStringLiteral("a fox")};
        // Clearing removes the prompt that was passed in as well as the tick, so nothing is left
        // to hand back.
        QTest::newRow("ticked, then cleared") << QStringLiteral("a fox") << true << true << QStringList {};
        QTest::newRow("one tick") << QString() << true << false << QStringList {QStringLiteral("Foggy")};
    }

    void applyHandsBackOnlyATickedPreview()
    {
        QFETCH(QString, prompt);
        QFETCH(bool, tick);
        QFETCH(bool, clearFirst);
        QFETCH(QStringList, handedBack);
        const auto picker = openPickerWithCatalogue(prompt);
        QVERIFY(picker);
        if (tick) {
            tapHeader(picker, 0);
            tapRow(picker, 0, 0);
        }
        if (clearFirst) {
            const QString counter = picker->totalStringCountLabel->text();
            QTest::mouseClick(picker->clearPromptButton, Qt::LeftButton);
            QVERIFY(picker->isShowingPlaceholder());
            // The placeholder is real text in the view, so its plain text is not empty after a
            // clear; `isShowingPlaceholder` tells the two states apart.
            QVERIFY(picker->promptTextView->toPlainText().startsWith(QStringLiteral("Enter a prompt")));
            QVERIFY(picker->modifiersArray.isEmpty());
            QVERIFY(picker->modifierObject.at(0).selectedCell.isEmpty());
            QVERIFY(!row(picker, 0, 0)->isTicked());
            QCOMPARE(picker->totalStringCountLabel->text(), counter);
        }
        QTest::mouseClick(picker->applyModifiersButton, Qt::LeftButton);
        QCOMPARE(m_createScreen.texts, handedBack);
        QTRY_VERIFY(!picker);
    }

    void aReplyAfterThePickerClosedIsDropped()
    {
        const QList<ModifierObject> cached
            = ModifierObject::grouped({modifier(QStringLiteral("Old"), QStringLiteral("Old"))});
        QVERIFY(CatalogueCache::saveModifiers(cached));
        m_server->enqueue(QStringLiteral("/api/data/enhancers"),
            ScriptedReply::json(catalogueJson(catalogue())).heldUntilReleased());
        const auto picker = openPicker();
        // The request has to be under way before the picker closes, or there would be no late
        // reply to test.
        QTRY_COMPARE(m_server->heldCount(), 1);
        QTest::mouseClick(picker->cancelModifiersButton, Qt::LeftButton);
        // The picker must be destroyed before the reply is released, so that the reply finds it
        // gone.
        QTRY_VERIFY(!picker);
        m_server->releaseHeldReplies();
        // Both waits are needed: the first sees the reply leave the server, the second sees the
        // session finish with it. Without them the cache would look untouched simply because
        // nothing had arrived yet.
        QTRY_COMPARE(m_server->heldCount(), 0);
        QTRY_COMPARE(APIManager::shared().sessionManager().activeTaskCount(), 0);
        QCOMPARE(CatalogueCache::modifiers(), std::optional<QList<ModifierObject>>(cached));
        // Cancelling closes the picker without handing any text back.
        QVERIFY(m_createScreen.texts.isEmpty());
    }
};

QTEST_MAIN(tst_ModifiersList)
#include "tst_ModifiersList.moc"
