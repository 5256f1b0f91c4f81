/*
 * Checks how typed search text is matched against prompts, first on the query object alone and
 * then through the saved history. A table of rows feeds one test that compares both the yes or no
 * answer and the highlighted pieces. The last test writes prompts through the shared data manager
 * and reads them back through a view model, so its fixture has to be set up before anything is
 * saved.
 */
#include "cli/WorkflowFixture.h"
#include "core/model/PromptSearchQuery.h"
#include "core/viewmodel/PromptHistoryViewModel.h"
#include "store/LocalDataManager.h"

#include <QTest>
#include <memory>

using Span = PromptSearchQuery::Span;

namespace {

// Cuts the marked pieces out of the text in span order, so a test pins the order as well as the
// words. In "雪の中の狐" a span with start 1 and length 3 gives "の中の".
QStringList textsAt(const QString &text, const QList<Span> &spans)
{
    QStringList texts;
    for (const Span &span : spans)
        texts.append(text.mid(span.start, span.length));
    return texts;
}

} // namespace

// Chinese, Japanese and Korean text runs its words together: a typed run of such characters
// is found anywhere inside a prompt, while Latin words still match at the start of a word.
class TestSearchRuns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsMatchInsideWords_data();
    void runsMatchInsideWords();
    void onlyLatinWordsGoToTheWordIndex();
    void historySearchFindsRuns();
};

void TestSearchRuns::runsMatchInsideWords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<QStringList>("highlighted");

    QTest::newRow("one character at the end") << "狐"
                                              << "雪の中の狐" << true << QStringList {"狐"};
    QTest::newRow("one character at the start") << "雪"
                                                << "雪の中の狐" << true << QStringList {"雪"};
    QTest::newRow("a run in the middle") << "の中の"
                                         << "雪の中の狐" << true << QStringList {"の中の"};
    // Both characters occur in the prompt, but 狐 is its last one, so nothing follows it.
    QTest::newRow("a run that is not there") << "狐の"
                                             << "雪の中の狐" << false << QStringList {};
    QTest::newRow("two runs, both needed") << "狐 猫"
                                           << "雪の中の狐" << false << QStringList {};
    QTest::newRow("two runs in one word") << "雪 狐"
                                          << "雪の中の狐" << true << QStringList {"雪", "狐"};
    // 雪の covers positions 0 and 1, の中 covers 1 and 2. They share position 1, so one span of length
    // 3 is expected.
    QTest::newRow("overlapping runs marked once") << "雪の の中"
                                                  << "雪の中の狐" << true << QStringList {"雪の中"};
    // Highlights follow their place in the prompt, not the order in which the words were typed.
    QTest::newRow("a run and a Latin word") << "狐 fox"
                                            << "a fox, 雪の中の狐" << true << QStringList {"fox", "狐"};
    QTest::newRow("Latin words still only at the start") << "ox"
                                                         << "a fox, 雪の中の狐" << false << QStringList {};
    QTest::newRow("Chinese") << "狐狸"
                             << "雪中的狐狸" << true << QStringList {"狐狸"};
    QTest::newRow("Korean") << "여우"
                            << "눈 속의여우" << true << QStringList {"여우"};
    QTest::newRow("katakana with the prolonged sound mark") << "ルー"
                                                            << "ブルーの空" << true << QStringList {"ルー"};
}

void TestSearchRuns::runsMatchInsideWords()
{
    QFETCH(QString, typed);
    QFETCH(QString, prompt);
    QFETCH(bool, matches);
    QFETCH(QStringList, highlighted);

    const PromptSearchQuery query(typed);
    QCOMPARE(query.matches(prompt), matches);
    // A prompt that fails the query has no highlights at all: "狐 猫" marks nothing although 狐 is
    // there.
    QCOMPARE(textsAt(prompt, query.matchedWords(prompt)), highlighted);
}

void TestSearchRuns::onlyLatinWordsGoToTheWordIndex()
{
    const PromptSearchQuery query(QStringLiteral("狐 fox 雪の中"));
    QCOMPARE(query.fullTextExpression(), QStringLiteral("\"fox\"*"));
    QCOMPARE(query.runs(), (QStringList {"狐", "雪の中"}));
    // An empty expression does not mean an empty search: the runs still have to be looked for
    // separately.
    QVERIFY(PromptSearchQuery(QStringLiteral("狐")).fullTextExpression().isEmpty());
}

void TestSearchRuns::historySearchFindsRuns()
{
    WorkflowFixture fixture;
    QVERIFY(fixture.isValid());
    for (const char *prompt : {"雪の中の狐", "a red fox in the snow", "森の狐と雪", "雪の中の猫"})
        LocalDataManager::shared().savePromptToHistory(QString::fromUtf8(prompt));

    PromptHistoryViewModel history;
    history.search(QStringLiteral("狐"));
    // Of the four prompts the first and third contain 狐, and the one saved later is expected on
    // top.
    QCOMPARE(history.shownCount(), 2);
    QCOMPARE(history.shownEntry(0).prompt, QStringLiteral("森の狐と雪"));
    QCOMPARE(history.shownEntry(1).prompt, QStringLiteral("雪の中の狐"));

    // A second search replaces the earlier result, so the count is 1 and not 3.
    history.search(QStringLiteral("fox"));
    QCOMPARE(history.shownCount(), 1);
    QCOMPARE(history.shownEntry(0).prompt, QStringLiteral("a red fox in the snow"));
}

QTEST_GUILESS_MAIN(TestSearchRuns)
#include "tst_SearchRuns.moc"
