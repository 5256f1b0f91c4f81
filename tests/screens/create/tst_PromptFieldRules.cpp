/*
 * Checks two functions of `PromptFieldRules`: `counterText`, which writes a prompt's length
 * against the limit of 500, and `verdictForChange`, which judges an edit before it is made. Each
 * `_data` function fills a table, and the test of the same name runs once per row with the values
 * fetched by column name. No widget is created, so the program runs without a GUI application.
 */
#include "screens/create/PromptFieldRules.h"

#include <QTest>

// The prompt field counts and limits characters as the user sees them: an emoji, a flag or a
// letter with its accent is one character, however many UTF-16 units it takes.
class TestPromptFieldRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void counterCountsWhatTheUserSees_data();
    void counterCountsWhatTheUserSees();

    void limitCountsWhatTheUserSees_data();
    void limitCountsWhatTheUserSees();
};

void TestPromptFieldRules::counterCountsWhatTheUserSees_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("counter");

    QTest::newRow("empty") << QString() << "0/500";
    QTest::newRow("latin") << QStringLiteral("a fox") << "5/500";
    QTest::newRow("one emoji (two UTF-16 units)") << QStringLiteral("\U0001F98A") << "1/500";
    QTest::newRow("emoji with skin tone") << QStringLiteral("\U0001F44D\U0001F3FD") << "1/500";
    // Three emoji of two units each and two joiners are eight UTF-16 units, yet the counter shows
    // 1.
    QTest::newRow("family joined by zero-width joiners")
        << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467") << "1/500";
    QTest::newRow("flag") << QStringLiteral("\U0001F1EF\U0001F1F5") << "1/500";
    QTest::newRow("letter and combining accent") << QStringLiteral("e\u0301") << "1/500";
    QTest::newRow("japanese") << QStringLiteral("雪の中の狐") << "5/500";
    // Four for "fox ", one for the emoji and eight for " in snow" make 13; the UTF-16 length is
    // 14.
    QTest::newRow("mixed") << QStringLiteral("fox \U0001F98A in snow") << "13/500";
}

void TestPromptFieldRules::counterCountsWhatTheUserSees()
{
    QFETCH(QString, prompt);
    QFETCH(QString, counter);
    QCOMPARE(PromptFieldRules::counterText(prompt), counter);
}

void TestPromptFieldRules::limitCountsWhatTheUserSees_data()
{
    QTest::addColumn<QString>("current");
    // Position and removed count are in UTF-16 units, unlike the limit: the end of 500 emoji is
    // position 1000.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("accepted");

    const QString fox = QStringLiteral("\U0001F98A");
    const QString letters499(499, QLatin1Char('a'));
    const QString letters500(500, QLatin1Char('a'));
    QString foxes500;
    for (int i = 0; i < 500; ++i)
        foxes500 += fox;

    QTest::newRow("emoji as the 500th character") << letters499 << 499 << 0 << fox << true;
    QTest::newRow("emoji as the 501st character") << letters500 << 500 << 0 << fox << false;
    // The first 998 units are 499 whole emoji, so the insertion makes exactly 500.
    QTest::newRow("500 emoji are the limit, not 250") << foxes500.left(499 * 2) << 499 * 2 << 0 << fox << true;
    QTest::newRow("a 501st emoji is refused") << foxes500 << 1000 << 0 << fox << false;
    // Two removed units are one whole emoji, so the count goes from 500 to 499 and back to 500.
    QTest::newRow("an emoji replacing a selected emoji at the limit") << foxes500 << 0 << 2 << fox << true;
    // The text grows to 501 units, but the accent merges with the last "a" and the count stays at
    // 500.
    QTest::newRow("an accent joining the last letter at the limit")
        << letters500 << 500 << 0 << QStringLiteral("\u0301") << true;
    // 499 and 2 make 501, one too many.
    QTest::newRow("pasted text past the limit") << letters499 << 0 << 0 << QStringLiteral("ab") << false;
}

void TestPromptFieldRules::limitCountsWhatTheUserSees()
{
    QFETCH(QString, current);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, replacement);
    QFETCH(bool, accepted);
    // The comparison is reduced to a bool, so a row expecting false passes with any verdict other
    // than `accept`.
    QCOMPARE(PromptFieldRules::verdictForChange(current, position, removed, replacement)
            == PromptFieldRules::ChangeVerdict::accept,
        accepted);
}

QTEST_GUILESS_MAIN(TestPromptFieldRules)
#include "tst_PromptFieldRules.moc"
