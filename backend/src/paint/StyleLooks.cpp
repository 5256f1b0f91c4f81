/*
 * Splits a prompt into what to draw and a known style text at its end, trying the stored texts
 * from longest to shortest so that a long one is not mistaken for a shorter ending.
 */
#include "paint/StyleLooks.h"

#include <algorithm>

StyleLooks::StyleLooks(const QStringList &texts)
{
    for (const QString &text : texts) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty() && !m_texts.contains(trimmed))
            m_texts.append(trimmed);
    }
    std::stable_sort(m_texts.begin(), m_texts.end(),
        [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

StyleLooks::Split StyleLooks::split(const QString &prompt) const
{
    const QString trimmed = prompt.trimmed();
    for (const QString &text : m_texts) {
        if (!trimmed.endsWith(text, Qt::CaseInsensitive))
            continue;
        QString names = trimmed.left(trimmed.size() - text.size());
        // The application joins the two with nothing, a space or a comma.
        while (!names.isEmpty() && (names.back().isSpace() || names.back() == QLatin1Char(',')))
            names.chop(1);
        // With nothing left in front, the match is dropped and shorter texts are tried.
        if (!names.isEmpty())
            return {names, text};
    }
    return {trimmed, {}};
}
