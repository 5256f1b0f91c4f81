#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the user typed into a search field, as words of a prompt. A prompt matches when every
// typed word begins one of its words, ignoring case and accents, so that the list narrows with
// each key pressed ("mou" already finds "Mountain"). Chinese, Japanese and Korean are written
// without spaces between words: a typed word in those scripts (a run) matches anywhere inside a
// prompt's word ("狐" finds "雪の中の狐"). Punctuation and symbols only separate words: quotes,
// "*", "%" and the like are never operators.
class PromptSearchQuery
{
public:
    // A word of a text: where it starts and how many UTF-16 units it takes.
    struct Span
    {
        qsizetype start = 0;
        qsizetype length = 0;
        bool operator==(const Span &) const = default;
    };

    explicit PromptSearchQuery(const QString &typed = QString());

    // No words typed (an empty field, or only punctuation): everything matches.
    bool isEmpty() const { return m_keys.isEmpty(); }
    // Every typed word, runs included, in the order typed.
    const QStringList &words() const { return m_words; }
    // The typed words in scripts written without spaces, as typed: each must occur somewhere in
    // a prompt's words.
    QStringList runs() const;

    bool matches(const QString &prompt) const;
    // The words of the prompt that a typed word begins, in text order; empty when the prompt
    // does not match as a whole.
    QList<Span> matchedWords(const QString &prompt) const;

    // The words that are no runs for a full-text index of words: every word quoted (quotes
    // inside doubled) as a prefix term, all of them required; empty when every typed word is a
    // run. Bound as a parameter, never spliced into SQL.
    QString fullTextExpression() const;

    // The words of a text, in order.
    static QList<Span> wordsOf(const QString &text);
    // The form words are compared in: case-folded, accents removed.
    static QString comparisonKey(QStringView word);
    // Whether the character belongs to a script written without spaces between words.
    static bool isRunCharacter(char32_t codePoint);

private:
    // The span of the first occurrence of `key` inside the word at `word` of `prompt`, compared
    // in comparison keys; absent when it does not occur.
    static std::optional<Span> runInside(const QString &prompt, const Span &word, const QString &key);

    QStringList m_words;
    QStringList m_keys;
    QList<bool> m_isRun;
};
