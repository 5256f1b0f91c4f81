#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <initializer_list>

// The words of a prompt, and who has claimed which of them. A keyword is one or more words. Its
// last word matches any word that starts with it when it is longer than four letters ("mountain"
// finds "mountains"); shorter words must match whole, with an optional plural ending, so that "sea"
// does not find "season". A word ending in '!' matches only itself ("tree!" does not find "trees").
//
// Every word a keyword matches is claimed by the scene: a word that chose the light, the land or
// the look is not also a thing to draw. Words claimed by a named subject first ("palm tree") are
// invisible to the scene's keywords.
class WordMatcher
{
public:
    enum class Claim { None, Subject, Land, Scene };

    explicit WordMatcher(const QString &prompt)
    {
        QString text = prompt.toLower();
        for (QChar &c : text) {
            if (c == u'’' || c == u'\'')
                continue;
            if (!(c.isLetterOrNumber() || c == u'&'))
                c = u' ';
        }
        text.remove(u'’');
        text.remove(u'\'');
        m_words = text.split(u' ', Qt::SkipEmptyParts);
        m_claims = QList<Claim>(m_words.size(), Claim::None);
    }

    // Word index of the last occurrence of any of the keywords, or -1.
    int lastIndexOf(std::initializer_list<const char *> keywords) const
    {
        int best = -1;
        for (const char *keyword : keywords) {
            const QStringList parts = QString::fromLatin1(keyword).split(u' ', Qt::SkipEmptyParts);
            for (int i = int(m_words.size()) - int(parts.size()); i >= 0; --i) {
                if (matchesAt(parts, i))
                    best = std::max(best, i);
            }
        }
        return best;
    }

    int firstIndexOf(std::initializer_list<const char *> keywords) const
    {
        int best = -1;
        for (const char *keyword : keywords) {
            const QStringList parts = QString::fromLatin1(keyword).split(u' ', Qt::SkipEmptyParts);
            for (int i = 0; i + int(parts.size()) <= int(m_words.size()); ++i) {
                if (matchesAt(parts, i) && (best < 0 || i < best))
                    best = i;
            }
        }
        return best;
    }

    bool contains(std::initializer_list<const char *> keywords) const { return lastIndexOf(keywords) >= 0; }

    int wordCount() const { return int(m_words.size()); }
    QString word(int i) const { return i >= 0 && i < m_words.size() ? m_words[i] : QString(); }

    Claim claimOf(int i) const { return i >= 0 && i < m_claims.size() ? m_claims[i] : Claim::Scene; }
    void claim(int first, int count, Claim claim) const
    {
        for (int i = first; i < first + count && i < m_claims.size(); ++i) {
            if (m_claims[i] == Claim::None || claim == Claim::Subject)
                m_claims[i] = claim;
        }
    }
    // What the keywords that follow claim when they match.
    void setClaim(Claim claim) { m_claiming = claim; }

private:
    bool matchesAt(const QStringList &parts, int at) const
    {
        for (int k = 0; k < parts.size(); ++k) {
            if (m_claims[at + k] == Claim::Subject)
                return false;
            const QString &word = m_words[at + k];
            QString part = parts[k];
            if (part.endsWith(u'!')) {
                part.chop(1);
                if (word != part)
                    return false;
                continue;
            }
            const bool last = k == parts.size() - 1;
            if (last && part.size() > 4) {
                if (!word.startsWith(part))
                    return false;
            } else if (word != part && word != part + u's' && word != part + QStringLiteral("es")) {
                return false;
            }
        }
        claim(at, int(parts.size()), m_claiming);
        return true;
    }

    QStringList m_words;
    // Matching is a question, but it also records who uses which word.
    mutable QList<Claim> m_claims;
    Claim m_claiming = Claim::Scene;
};
