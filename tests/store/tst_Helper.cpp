/*
 * Checks the stored settings and the rules Helper builds on them: typed reads, session counting,
 * when a review is requested, when the saved preview appears, and how lists are kept. Tests set
 * the stored values and Helper's counters, call one rule, then look at the file through a separate
 * store and at what was requested or presented. The preferences store, main queue, review
 * requester and Helper itself are shared, so init replaces or resets them before each test
 * function or data row. Time passes only when a test advances the queue.
 */
#include "platform/ManualMainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/PreferencesStore.h"
#include "platform/PropertyListCodec.h"
#include "platform/ReviewRequester.h"
#include "store/CatalogueCache.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts the requests instead of showing anything, so a test can tell one request from two.
class CountingReviewRequester : public ReviewRequester
{
public:
    void requestReview() override { ++requests; }
    int requests = 0;
};

} // namespace

class TestHelper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void setValueWritesAtOnceAndNoneRemoves();
    void typedReadsRefuseOtherTypes();
    void countAppSession_data();
    void countAppSession();
    void sessionLimit_data();
    void sessionLimit();
    void reviewRequestRule_data();
    void reviewRequestRule();
    void reviewIsRequestedOnceWhenCheckedTwiceWithinTheDelay();
    void savedPreviewRule_data();
    void savedPreviewRule();
    void savedPreviewAppearsAfterTheFirstStoreOnly();
    void textListsAreStoredAsPropertyListData();
    void styleListsKeepTheirOrderAndMembers();

private:
    QString preferencesPath() const { return m_dir->filePath(QStringLiteral("Preferences.plist")); }
    // What the next run would read.
    QVariant onDisk(const QString &key) const { return PreferencesStore(preferencesPath()).value(key); }

    std::unique_ptr<QTemporaryDir> m_dir;
    // The test keeps its own pointers to the queue and the requester, in order to advance the
    // first and read the counter of the second after both are installed.
    std::shared_ptr<ManualMainQueue> m_queue;
    std::shared_ptr<CountingReviewRequester> m_reviews;
};

void TestHelper::init()
{
    // The new directory comes first because the store's path is built from it. It starts without a
    // file, so each row begins with nothing stored.
    m_dir = std::make_unique<QTemporaryDir>();
    PreferencesStore::setStandard(std::make_shared<PreferencesStore>(preferencesPath()));
    m_queue = std::make_shared<ManualMainQueue>();
    MainQueue::setShared(m_queue);
    m_reviews = std::make_shared<CountingReviewRequester>();
    PlatformServices::setReviewRequester(m_reviews);
    // Helper::shared() outlives the single test, so its counters are reset by hand; otherwise
    // results counted by one row would change the next.
    Helper::shared().imageCreationCountPerAppSession = 0;
    Helper::shared().isNewSessionComplete = false;
}

void TestHelper::cleanup()
{
    PlatformServices::setReviewRequester(nullptr);
    MainQueue::setShared(nullptr);
    // The store lets go of its file before the directory is removed.
    PreferencesStore::setStandard(nullptr);
    m_dir.reset();
}

void TestHelper::setValueWritesAtOnceAndNoneRemoves()
{
    // 0 is a real value and must be written; only an invalid QVariant removes a key.
    QVERIFY(Helper::setValue(0, PreferenceKeys::selectedTheme));
    // An int comes back from the file as a 64-bit integer, hence the qint64 in the expected value.
    QCOMPARE(onDisk(PreferenceKeys::selectedTheme), QVariant(qint64(0)));
    QCOMPARE(Helper::valueForKey(PreferenceKeys::selectedTheme).toInt(), 0);

    QVERIFY(Helper::setValue(QVariant(), PreferenceKeys::selectedTheme));
    QVERIFY(!onDisk(PreferenceKeys::selectedTheme).isValid());
    QVERIFY(!Helper::valueForKey(PreferenceKeys::selectedTheme).isValid());
}

// Stores a boolean, a number and a text, then reads them with both typed functions. Neither
// converts: 1 is not true, true is not 1, and the text "4" is not the number 4.
void TestHelper::typedReadsRefuseOtherTypes()
{
    Helper::setValue(true, PreferenceKeys::appTourCompleted);
    Helper::setValue(1, PreferenceKeys::showSavedPreview);
    Helper::setValue(QStringLiteral("4"), PreferenceKeys::totalAppSessionCount);
    QVERIFY(Helper::boolForKey(PreferenceKeys::appTourCompleted));
    QVERIFY(!Helper::boolForKey(PreferenceKeys::showSavedPreview));
    // This key was not written, and a missing flag reads as false.
    QVERIFY(!Helper::boolForKey(PreferenceKeys::isReviewCompleteWithSessionOfApp));
    QCOMPARE(Helper::integerForKey(PreferenceKeys::showSavedPreview), std::optional<qint64>(1));
    // A refused integer is nullopt and not 0, so callers can tell it from a stored 0.
    QCOMPARE(Helper::integerForKey(PreferenceKeys::appTourCompleted), std::nullopt);
    QCOMPARE(Helper::integerForKey(PreferenceKeys::totalAppSessionCount), std::nullopt);
}

void TestHelper::countAppSession_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("sessionComplete");
    QTest::addColumn<QVariant>("expected");

    // An absent count is taken as 1, so the first session that counts stores 1 + 1 = 2.
    QTest::newRow("first counted session stores 2") << QVariant() << true << QVariant(qint64(2));
    QTest::newRow("run that did not qualify stores nothing") << QVariant() << false << QVariant();
    QTest::newRow("counts on from the stored value") << QVariant(3) << true << QVariant(qint64(4));
    // The text is not read as 7, which would give 8; counting starts over as if nothing were
    // stored, and the result is 2.
    QTest::newRow("text counts as absent") << QVariant(QStringLiteral("7")) << true << QVariant(qint64(2));
    QTest::newRow("boolean counts as absent") << QVariant(true) << true << QVariant(qint64(2));
    QTest::newRow("stored value untouched without a session") << QVariant(5) << false << QVariant(qint64(5));
}

void TestHelper::countAppSession()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, sessionComplete);
    QFETCH(QVariant, expected);

    if (stored.isValid())
        Helper::setValue(stored, PreferenceKeys::totalAppSessionCount);
    Helper::shared().isNewSessionComplete = sessionComplete;
    Helper::shared().countAppSession();

    // Read through a new store, so the count must already be in the file when countAppSession
    // returns.
    const QVariant after = onDisk(PreferenceKeys::totalAppSessionCount);
    // Presence is compared first, because an invalid QVariant converts to 0 and would look like a
    // stored zero.
    QCOMPARE(after.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(after.toLongLong(), expected.toLongLong());
}

void TestHelper::sessionLimit_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("above");

    QTest::newRow("absent") << QVariant() << false;
    // The limit is 3 and is itself allowed: 3 is not above it, 4 is.
    QTest::newRow("3") << QVariant(3) << false;
    QTest::newRow("4") << QVariant(4) << true;
    // 5.0 would be above the limit as a number, but a real is refused and then counts like an
    // absent value.
    QTest::newRow("real 5.0 is not an integer") << QVariant(5.0) << false;
    QTest::newRow("text 5") << QVariant(QStringLiteral("5")) << false;
}

void TestHelper::sessionLimit()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, above);
    // For the "absent" row this is an invalid QVariant, which leaves the key out of the file.
    Helper::setValue(stored, PreferenceKeys::totalAppSessionCount);
    // As the next run reads it from the file.
    PreferencesStore::setStandard(std::make_shared<PreferencesStore>(preferencesPath()));
    QCOMPARE(Helper::shared().isSessionCountAboveLimit(), above);
}

// A request needs three things: exactly one result in this run, no more than 3 sessions counted
// (none at all is fine), and no earlier request. The last column adds the outcome of a second
// check, made with the result count set to 1.
void TestHelper::reviewRequestRule_data()
{
    QTest::addColumn<QVariant>("sessions");
    QTest::addColumn<bool>("reviewDone");
    QTest::addColumn<int>("creations");
    QTest::addColumn<bool>("requested");
    // Requests in all after a later run's first result is checked as well.
    QTest::addColumn<int>("requestsInAll");

    QTest::newRow("first result, 3 sessions") << QVariant(3) << false << 1 << true << 1;
    QTest::newRow("first result, no sessions counted yet") << QVariant() << false << 1 << true << 1;
    // The session count still stands at 4 for the second check, so the total stays 0.
    QTest::newRow("4 sessions: never") << QVariant(4) << false << 1 << false << 0;
    QTest::newRow("already requested: never again") << QVariant(2) << true << 1 << false << 0;
    // The first check fails because this is result 2, and it must not mark the review as done. The
    // second check then sees result 1 and brings the total to 1.
    QTest::newRow("second result of the run") << QVariant(2) << false << 2 << false << 1;
    QTest::newRow("no result yet") << QVariant(2) << false << 0 << false << 1;
}

void TestHelper::reviewRequestRule()
{
    QFETCH(QVariant, sessions);
    QFETCH(bool, reviewDone);
    QFETCH(int, creations);
    QFETCH(bool, requested);
    QFETCH(int, requestsInAll);

    Helper::setValue(sessions, PreferenceKeys::totalAppSessionCount);
    if (reviewDone)
        Helper::setValue(true, PreferenceKeys::isReviewCompleteWithSessionOfApp);
    Helper::shared().imageCreationCountPerAppSession = creations;

    Helper::shared().requestReviewIfQualified();
    // The request is due 2 seconds after the check: nothing may happen at 1.99, and the last 0.01
    // completes the delay.
    m_queue->advance(1.99);
    QCOMPARE(m_reviews->requests, 0);
    m_queue->advance(0.01);
    QCOMPARE(m_reviews->requests, requested ? 1 : 0);
    // The flag must be in the file only if a request was made now or earlier. A check that did not
    // qualify has to leave it absent, or the later check would be blocked.
    QCOMPARE(onDisk(PreferenceKeys::isReviewCompleteWithSessionOfApp),
        (requested || reviewDone) ? QVariant(true) : QVariant());

    // Once requested it is never requested again, even for a later run's first result.
    Helper::shared().imageCreationCountPerAppSession = 1;
    Helper::shared().requestReviewIfQualified();
    // Well past the delay, so a request that was wrongly scheduled would be counted by now.
    m_queue->advance(5.0);
    QCOMPARE(m_reviews->requests, requestsInAll);
}

void TestHelper::reviewIsRequestedOnceWhenCheckedTwiceWithinTheDelay()
{
    Helper::shared().imageCreationCountPerAppSession = 1;
    // The result screen loads, and a re-created result arrives a second later.
    Helper::shared().requestReviewIfQualified();
    // The second check comes at 1 second, before the first request is due at 2. Left alone it
    // would fall due at 3, and the advance to 6 seconds covers both.
    m_queue->advance(1.0);
    Helper::shared().requestReviewIfQualified();
    m_queue->advance(5.0);
    QCOMPARE(m_reviews->requests, 1);
}

void TestHelper::savedPreviewRule_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("presented");

    // The preview needs a successful store and no earlier showing; each of the other rows breaks
    // one of these conditions.
    QTest::newRow("first store") << true << false << true;
    QTest::newRow("shown before") << true << true << false;
    QTest::newRow("not stored") << false << false << false;
}

void TestHelper::savedPreviewRule()
{
    QFETCH(bool, stored);
    QFETCH(bool, shownBefore);
    QFETCH(bool, presented);

    if (shownBefore)
        Helper::setValue(true, PreferenceKeys::showSavedPreview);
    int presentations = 0;
    // The count is read right after the call without advancing the queue, so the callback has to
    // run before the call returns.
    Helper::shared().presentSavedPreviewIfFirst(stored, [&] { ++presentations; });
    QCOMPARE(presentations, presented ? 1 : 0);
    // A failed store must leave the flag unset, so that the first successful one can still show
    // the preview.
    QCOMPARE(
        onDisk(PreferenceKeys::showSavedPreview), (presented || shownBefore) ? QVariant(true) : QVariant());
}

void TestHelper::savedPreviewAppearsAfterTheFirstStoreOnly()
{
    int presentations = 0;
    Helper::shared().presentSavedPreviewIfFirst(true, [&] { ++presentations; });
    // The first call has set the flag, so this one must present nothing even within the same run.
    Helper::shared().presentSavedPreviewIfFirst(true, [&] { ++presentations; });
    // A restart reads the flag from the file.
    PreferencesStore::setStandard(std::make_shared<PreferencesStore>(preferencesPath()));
    Helper::shared().presentSavedPreviewIfFirst(true, [&] { ++presentations; });
    // Three successful stores, one of them after a restart, give one showing.
    QCOMPARE(presentations, 1);
}

void TestHelper::textListsAreStoredAsPropertyListData()
{
    // The accent and the emoji, which takes two UTF-16 units, would reveal an encoding that loses
    // characters.
    const QStringList prompts {"a castle", QStringLiteral(u"caf\u00e9 \U0001F3A8"), ""};
    Helper::shared().saveListToDefaults(prompts, PreferenceKeys::randomPromptFromAPI);

    const QVariant stored = onDisk(PreferenceKeys::randomPromptFromAPI);
    // The list is stored as encoded bytes and not as a native list of texts, which is the form
    // CatalogueCache expects.
    QCOMPARE(stored.metaType(), QMetaType::fromType<QByteArray>());
    QCOMPARE(PropertyListCodec::decode(stored.toByteArray())->toStringList(), prompts);
    // Written by Helper and read by CatalogueCache: the two must agree on key and format.
    QCOMPARE(CatalogueCache::randomPrompts(), std::optional<QStringList>(prompts));
}

void TestHelper::styleListsKeepTheirOrderAndMembers()
{
    const QList<StyleDataModel> styles {StyleDataModel::noneStyle(),
        {"https://s/1.png", "Anime", ", anime style"}, {"", QStringLiteral(u"\u00c9l\u00e9gant"), ""},
        {"https://s/3.png", "Noir", ", film noir"}};
    Helper::shared().saveListToDefaults(styles, PreferenceKeys::styleDataFromAPI);

    // Decoding what is on disk checks the member names and the order, which the typed comparison
    // at the end would not show.
    const auto decoded = PropertyListCodec::decode(onDisk(PreferenceKeys::styleDataFromAPI).toByteArray());
    QVERIFY(decoded);
    const QVariantList items = decoded->toList();
    QCOMPARE(items.size(), 4);
    // The built-in style must come first, stored as an ordinary entry with the same three members
    // as a style from the server.
    QCOMPARE(items.at(0).toMap(),
        (QVariantMap {{"iconUrl", "noneIcon"}, {"name", "None"}, {"prompt", "No Style"}}));
    QCOMPARE(CatalogueCache::styles(), std::optional<QList<StyleDataModel>>(styles));
}

// The queue and the requester are replaced by test versions and no widget is made, so no GUI
// application is needed.
QTEST_GUILESS_MAIN(TestHelper)
#include "tst_Helper.moc"
