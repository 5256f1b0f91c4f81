#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the user typed into a search field, as words of a prompt. A prompt matches when every
// typed word begins one of its words, ignoring case and accents, so that the list narrows with
// each key pressed ("mou" already finds "Mountain"). Punctuation and symbols only separate
// words: quotes, "*", "%" and the like are never operators.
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
    const QStringList &words() const { return m_words; }

    bool matches(const QString &prompt) const;
    // The words of the prompt that a typed word begins, in text order; empty when the prompt
    // does not match as a whole.
    QList<Span> matchedWords(const QString &prompt) const;

    // The same query for a full-text index: every word quoted (quotes inside doubled) as a
    // prefix term, all of them required. Bound as a parameter, never spliced into SQL.
    QString fullTextExpression() const;

    // The words of a text, in order.
    static QList<Span> wordsOf(const QString &text);
    // The form words are compared in: case-folded, accents removed.
    static QString comparisonKey(QStringView word);

private:
    QStringList m_words;
    QStringList m_keys;
};
