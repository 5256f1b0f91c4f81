/*
 * Pins how typed search text is understood, both when matching prompts directly and when building
 * a full-text query. In each case the text is first reduced to plain words, so punctuation and
 * query operators lose their special meaning. A word matches where a prompt word begins with it,
 * without regard to case or accents, and all typed words are required. Each test function reads
 * its rows from the _data function of the same name.
 */
#include "core/model/PromptSearchQuery.h"

#include <QTest>

using Span = PromptSearchQuery::Span;

// Spans written as the words they cover, so a failing row reads as text.
static QStringList wordsAt(const QString &text, const QList<Span> &spans)
{
    QStringList words;
    for (const Span &span : spans)
        words.append(text.mid(span.start, span.length));
    return words;
}

class TestPromptSearchQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchedWords_data();
    void matchedWords();
    void fullTextExpressionQuotesEveryWord_data();
    void fullTextExpressionQuotesEveryWord();
};

// The highlighted column lists the covered words in the order of the prompt, not in the order
// typed. Where nothing matches, no span may be returned either.
void TestPromptSearchQuery::matchedWords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<QStringList>("highlighted");

    QTest::newRow("a typed word begins a word")
        << "mou"
        << "Sunset over the Mountains" << true << QStringList {"Mountains"};
    QTest::newRow("only at the start of a word") << "tain"
                                                 << "Sunset over the Mountains" << false << QStringList {};
    QTest::newRow("every typed word is needed") << "sunset fox"
                                                << "Sunset over the Mountains" << false << QStringList {};
    // "sun" begins both Sunset and sunny, so one typed word can mark several; "the" marks itself.
    // The highlight covers the whole word, not just the typed letters.
    QTest::newRow("all words found, each highlighted")
        << "the SUN"
        << "Sunset over the sunny hills" << true << QStringList {"Sunset", "the", "sunny"};
    QTest::newRow("accents and case folded both ways") << "CAFE"
                                                       << "un café crème" << true << QStringList {"café"};
    QTest::newRow("accented query") << "crème"
                                    << "Creme brulee" << true << QStringList {"Creme"};
    QTest::newRow("Cyrillic") << "моск"
                              << "Москва ночью" << true << QStringList {"Москва"};
    // Japanese has no spaces between words, so here only the two typed characters are highlighted
    // and not the entire run.
    QTest::newRow("Japanese: a run at the start") << "富士"
                                                  << "富士山の写真" << true << QStringList {"富士"};
    QTest::newRow("emoji beside a word stays out of it")
        << "fox"
        << "🦊fox🦊 at dawn" << true << QStringList {"fox"};
    QTest::newRow("quotes are no operators") << "\"fox\""
                                             << "a red fox" << true << QStringList {"fox"};
    // The percent sign is dropped from the query and stays outside the highlighted span.
    QTest::newRow("percent is no wildcard") << "100%"
                                            << "100% cotton" << true << QStringList {"100"};
    // The star separates two words, f and x. "fox" begins with f, but no word begins with x, so
    // the prompt fails; as a wildcard it would have matched.
    QTest::newRow("star is no wildcard") << "f*x"
                                         << "a red fox" << false << QStringList {};
    // With no words left there is nothing to require, so any prompt passes and nothing is
    // highlighted.
    QTest::newRow("punctuation only matches everything") << "%*\""
                                                         << "anything" << true << QStringList {};
}

void TestPromptSearchQuery::matchedWords()
{
    QFETCH(QString, typed);
    QFETCH(QString, prompt);
    QFETCH(bool, matches);
    QFETCH(QStringList, highlighted);

    const PromptSearchQuery query(typed);
    QCOMPARE(query.matches(prompt), matches);
    QCOMPARE(wordsAt(prompt, query.matchedWords(prompt)), highlighted);
}

// In SQLite's full-text syntax, quotes make a word literal, a star after them asks for a prefix,
// and words side by side are all required.
void TestPromptSearchQuery::fullTextExpressionQuotesEveryWord_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expression");

    QTest::newRow("words become required prefixes") << "red fox"
                                                    << "\"red\"* \"fox\"*";
    // Typed quotes can't close the quoting early, and a quoted OR is searched as a word instead of
    // joining two alternatives.
    QTest::newRow("operators are words") << "apple\" OR \"fox"
                                         << "\"apple\"* \"OR\"* \"fox\"*";
    // Unquoted, "propmt:" would limit the search to a column and NEAR would be a distance
    // operator.
    QTest::newRow("column filter and NEAR are words") << "propmt:fox NEAR(a b)"
                                                      << "\"propmt\"* \"fox\"* \"NEAR\"* \"a\"* \"b\"*";
    // Duplicates are found without regard to case, and the first spelling is kept.
    QTest::newRow("a word typed twice is asked once") << "fox Fox"
                                                      << "\"fox\"*";
    QTest::newRow("nothing but symbols") << "*%'\";--"
                                         << "";
}

void TestPromptSearchQuery::fullTextExpressionQuotesEveryWord()
{
    QFETCH(QString, typed);
    QFETCH(QString, expression);
    QCOMPARE(PromptSearchQuery(typed).fullTextExpression(), expression);
}

QTEST_GUILESS_MAIN(TestPromptSearchQuery)
#include "tst_PromptSearchQuery.moc"
