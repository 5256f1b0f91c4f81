/*
 * Splits a typed search into words and finds them in prompts, ignoring case and accents. Words and
 * prompts go through the same wordsOf() and comparisonKey(), so both sides are cut and folded
 * alike. Typed words fall into two kinds: ordinary ones match the beginning of a prompt's word,
 * while those with East Asian characters, called runs, match anywhere inside one, as such text is
 * written without spaces. fullTextExpression() and runs() hand out the two kinds separately.
 */
#include "core/model/PromptSearchQuery.h"

#include <algorithm>

namespace {

// Letters, numbers, marks and private-use characters make up words; everything else separates
// them, so "cat-dog" is two words.
bool isWordCharacter(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_PrivateUse:
        return true;
    default:
        return false;
    }
}

// The code point at `i` of `text`, and how many UTF-16 units it takes.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i)
{
    // An unpaired surrogate is returned as a single unit, so the loops always move on and never
    // read past the end.
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(text.at(i), text.at(i + 1)), 2};
    return {text.at(i).unicode(), 1};
}

bool containsRunCharacter(QStringView word)
{
    for (qsizetype i = 0; i < word.size();) {
        const auto [codePoint, units] = codePointAt(word, i);
        if (PromptSearchQuery::isRunCharacter(codePoint))
            return true;
        i += units;
    }
    return false;
}

} // namespace

PromptSearchQuery::PromptSearchQuery(const QString &typed)
{
    for (const Span &span : wordsOf(typed)) {
        const QString word = typed.mid(span.start, span.length);
        const QString key = comparisonKey(word);
        // Words are compared by key, so "Café cafe" keeps only the first spelling. A key is empty
        // when the word consists of nothing but non-spacing marks. The three lists below are
        // parallel and must grow together.
        if (key.isEmpty() || m_keys.contains(key))
            continue;
        m_words.append(word);
        m_keys.append(key);
        m_isRun.append(containsRunCharacter(word));
    }
}

// One such character makes a whole typed word a run, even if the rest of it is Latin.
bool PromptSearchQuery::isRunCharacter(char32_t codePoint)
{
    switch (QChar::script(codePoint)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return true;
    default:
        // The prolonged sound mark and the iteration marks are shared by the scripts above.
        return codePoint == 0x30FC || codePoint == 0x3005 || codePoint == 0x309D || codePoint == 0x309E
            || codePoint == 0x30FD || codePoint == 0x30FE;
    }
}

QStringList PromptSearchQuery::runs() const
{
    QStringList found;
    for (qsizetype k = 0; k < m_words.size(); ++k) {
        if (m_isRun.at(k))
            found.append(m_words.at(k));
    }
    return found;
}

QList<PromptSearchQuery::Span> PromptSearchQuery::wordsOf(const QString &text)
{
    QList<Span> spans;
    // -1 means that no word is open at this position.
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < text.size()) {
        const auto [codePoint, units] = codePointAt(text, i);
        if (isWordCharacter(codePoint)) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            spans.append({start, i - start});
            start = -1;
        }
        i += units;
    }
    // A word that reaches the end of the text has no separator to close it.
    if (start >= 0)
        spans.append({start, text.size() - start});
    return spans;
}

QString PromptSearchQuery::comparisonKey(QStringView word)
{
    // Compatibility decomposition splits accents from their letters and ligatures into letters:
    // "Café" becomes "cafe". The key can therefore differ in length from the word, and positions
    // in it are not positions in the text.
    const QString decomposed = word.toString().normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        key.append(c);
    }
    return key.toCaseFolded();
}

bool PromptSearchQuery::matches(const QString &prompt) const
{
    // This must come first: an empty query matches every prompt, yet matchedWords() returns an
    // empty list for it, just as it does for a failed match.
    if (isEmpty())
        return true;
    return !matchedWords(prompt).isEmpty();
}

// Returns the spans to mark in the prompt, in text order, and only when every typed word was found
// somewhere. Typing "ca do" marks both words of "dog cat"; typing "ca bi" marks nothing there.
QList<PromptSearchQuery::Span> PromptSearchQuery::matchedWords(const QString &prompt) const
{
    if (isEmpty())
        return {};
    QList<Span> matched;
    QList<bool> found(m_keys.size(), false);
    for (const Span &span : wordsOf(prompt)) {
        const QString key = comparisonKey(QStringView(prompt).mid(span.start, span.length));
        bool begins = false;
        QList<Span> runs;
        for (qsizetype k = 0; k < m_keys.size(); ++k) {
            if (!m_isRun.at(k)) {
                if (key.startsWith(m_keys.at(k))) {
                    found[k] = true;
                    begins = true;
                }
            } else if (key.contains(m_keys.at(k))) {
                // A run counts as found only when its place in the prompt can be determined as
                // well.
                if (const std::optional<Span> run = runInside(prompt, span, m_keys.at(k))) {
                    found[k] = true;
                    runs.append(*run);
                }
            }
        }
        // A word a typed word begins is marked whole; otherwise the runs found inside it.
        if (begins) {
            // The runs inside this word need no marks of their own, but they were already recorded
            // as found above.
            matched.append(span);
            continue;
        }
        // Runs were collected in the order typed; sorted by start, each needs comparing only with
        // the last span.
        std::sort(runs.begin(), runs.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
        for (const Span &run : runs) {
            // Overlapping runs are merged: start 0, length 3 and start 2, length 3 become start 0,
            // length 5. Runs that only touch stay separate.
            if (!matched.isEmpty() && matched.last().start + matched.last().length > run.start) {
                Span &last = matched.last();
                last.length = std::max(last.start + last.length, run.start + run.length) - last.start;
            } else {
                matched.append(run);
            }
        }
    }
    if (found.contains(false))
        return {};
    return matched;
}

std::optional<PromptSearchQuery::Span> PromptSearchQuery::runInside(
    const QString &prompt, const Span &word, const QString &key)
{
    // The word's comparison key built a character at a time, remembering where in the prompt
    // each unit of the key came from, so that a run found in the key maps back to the text.
    QString folded;
    // Both lists have one entry per unit of the key: the start and the end of the source
    // character. A character that folds into several units repeats its bounds, so a match covering
    // part of it still marks it whole.
    QList<qsizetype> from;
    QList<qsizetype> to;
    for (qsizetype i = word.start; i < word.start + word.length;) {
        const auto [codePoint, units] = codePointAt(prompt, i);
        const QString part = comparisonKey(QStringView(prompt).mid(i, units));
        folded.append(part);
        for (qsizetype n = 0; n < part.size(); ++n) {
            from.append(i);
            to.append(i + units);
        }
        i += units;
    }
    const qsizetype at = folded.indexOf(key);
    if (at < 0 || key.isEmpty())
        return std::nullopt;
    // The end comes from the last matched unit, not from adding the key's length, since text and
    // key can differ in length.
    return Span {from.at(at), to.at(at + key.size() - 1) - from.at(at)};
}

// Gives each ordinary word as a quoted prefix term, so that typing red ca yields "red"* "ca"*.
// Runs are left out because a prefix term cannot find them in the middle of a word; the result is
// empty when the query holds nothing else, and callers then have only runs() to go by.
QString PromptSearchQuery::fullTextExpression() const
{
    QStringList terms;
    for (qsizetype k = 0; k < m_words.size(); ++k) {
        if (m_isRun.at(k))
            continue;
        QString word = m_words.at(k);
        word.replace(QLatin1Char('"'), QLatin1String("\"\""));
        terms.append(QLatin1Char('"') + word + QLatin1String("\"*"));
    }
    return terms.join(QLatin1Char(' '));
}
