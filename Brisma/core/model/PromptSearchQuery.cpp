#include "core/model/PromptSearchQuery.h"

namespace {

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

} // namespace

PromptSearchQuery::PromptSearchQuery(const QString &typed)
{
    for (const Span &span : wordsOf(typed)) {
        const QString word = typed.mid(span.start, span.length);
        const QString key = comparisonKey(word);
        if (key.isEmpty() || m_keys.contains(key))
            continue;
        m_words.append(word);
        m_keys.append(key);
    }
}

QList<PromptSearchQuery::Span> PromptSearchQuery::wordsOf(const QString &text)
{
    QList<Span> spans;
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t codePoint = text.at(i).unicode();
        qsizetype units = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        if (isWordCharacter(codePoint)) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            spans.append({start, i - start});
            start = -1;
        }
        i += units;
    }
    if (start >= 0)
        spans.append({start, text.size() - start});
    return spans;
}

QString PromptSearchQuery::comparisonKey(QStringView word)
{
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
    if (isEmpty())
        return true;
    return !matchedWords(prompt).isEmpty();
}

QList<PromptSearchQuery::Span> PromptSearchQuery::matchedWords(const QString &prompt) const
{
    if (isEmpty())
        return {};
    QList<Span> matched;
    QList<bool> found(m_keys.size(), false);
    for (const Span &span : wordsOf(prompt)) {
        const QString key = comparisonKey(QStringView(prompt).mid(span.start, span.length));
        bool begins = false;
        for (qsizetype k = 0; k < m_keys.size(); ++k) {
            if (key.startsWith(m_keys.at(k))) {
                found[k] = true;
                begins = true;
            }
        }
        if (begins)
            matched.append(span);
    }
    if (found.contains(false))
        return {};
    return matched;
}

QString PromptSearchQuery::fullTextExpression() const
{
    QStringList terms;
    for (QString word : m_words) {
        word.replace(QLatin1Char('"'), QLatin1String("\"\""));
        terms.append(QLatin1Char('"') + word + QLatin1String("\"*"));
    }
    return terms.join(QLatin1Char(' '));
}
