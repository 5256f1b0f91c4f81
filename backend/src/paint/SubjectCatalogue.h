#pragma once

#include "paint/WordMatcher.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Everything the painter can draw as a subject beyond its own motifs: animals, plants, food,
// people, buildings, vehicles and objects, each with its English name, its keywords and its
// picture. Built at build time from the Unicode emoji annotations and a colour emoji font; it
// travels inside the binary and is read once, on first use.
class SubjectCatalogue
{
public:
    struct Found
    {
        int entry = -1;
        int first = 0; // the first word of the prompt it was found at
        int last = 0; // its last word
        bool plural = false;
    };

    static const SubjectCatalogue &instance();
    // Reads a catalogue from its file; empty (and unable to find anything) when it cannot.
    static SubjectCatalogue fromFile(const QString &path);

    bool isEmpty() const { return m_entries.isEmpty(); }
    QString name(int entry) const { return m_entries.value(entry).name; }
    QStringList keywords(int entry) const { return m_entries.value(entry).keywords; }
    // Its picture, cropped to what it covers; null for an unknown entry.
    QImage picture(int entry) const;

    // Names of two words or more, on words nobody has claimed yet; claims them.
    QList<Found> findLongNames(const WordMatcher &words) const;
    // One-word names (also on words that only chose the land: "astronaut") and keywords (on free
    // words only, and only when no name matched them); claims them. The best match first takes its
    // words: "a bowl of ramen" is the bowl whose keywords also name the ramen.
    QList<Found> findWords(const WordMatcher &words) const;

private:
    struct Entry
    {
        QString name;
        QStringList keywords;
        QByteArray png;
    };

    struct Candidate
    {
        Found found;
        bool byName = false;
    };

    void index();
    int score(const WordMatcher &words, const Candidate &candidate, QList<int> *uses) const;
    QList<Found> bestOf(const WordMatcher &words, QList<Candidate> candidates) const;

    QList<Entry> m_entries;
    QHash<QString, QList<int>> m_names; // a name's words joined by spaces
    QHash<QString, QList<int>> m_keywords; // one-word keywords
};
