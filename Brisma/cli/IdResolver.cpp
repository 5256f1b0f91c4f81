/*
 * Matches typed ids against the lower-case, brace-free text of the known ones. m_texts runs
 * parallel to m_known, so an index found in the one picks the id from the other. The first word
 * that fails ends resolve() with an empty list, dropping ids already found.
 */
#include "cli/IdResolver.h"

#include <QSet>

IdResolver::IdResolver(QList<QUuid> known)
    : m_known(std::move(known))
{
    m_texts.reserve(m_known.size());
    for (const QUuid &id : m_known)
        m_texts.append(id.toString(QUuid::WithoutBraces));
}

QList<QUuid> IdResolver::resolve(const QStringList &typed, QString &error) const
{
    QList<QUuid> found;
    QSet<QUuid> seen;
    for (const QString &text : typed) {
        // Brought to the form of m_texts: "{3F2A" is looked up as "3f2a".
        QString key = text.trimmed().toLower();
        if (key.startsWith(u'{'))
            key.remove(0, 1);
        if (key.endsWith(u'}'))
            key.chop(1);
        if (key.size() < shortestPrefix) {
            error = QStringLiteral("\"%1\" is too short to name a project: give at least %2 characters of its id.")
                        .arg(text)
                        .arg(shortestPrefix);
            return {};
        }
        qsizetype match = -1;
        for (qsizetype i = 0; i < m_texts.size(); ++i) {
            if (!m_texts.at(i).startsWith(key))
                continue;
            // The scan continues past the first match to notice a second. The known ids must
            // therefore be distinct.
            if (match >= 0) {
                error = QStringLiteral("\"%1\" begins more than one id; give more of it.").arg(text);
                return {};
            }
            match = i;
        }
        if (match < 0) {
            error = QStringLiteral("No project has the id \"%1\".").arg(text);
            return {};
        }
        // One project may be typed twice, say by its whole id and by its start.
        if (!seen.contains(m_known.at(match))) {
            seen.insert(m_known.at(match));
            found.append(m_known.at(match));
        }
    }
    return found;
}
