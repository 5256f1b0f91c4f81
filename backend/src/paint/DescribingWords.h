#pragma once

#include <QColor>
#include <QString>
#include <optional>

// Words that say how a thing is made, what it is made of, or how many there are: "impasto brush
// strokes", "paper boats", "a wooden table", "a family of ducks". They set the look, the material or
// the count and are never things to draw themselves.
class DescribingWords
{
public:
    // A word of the making or the medium ("brush", "strokes", "canvas"): read for the look only.
    static bool isMaking(const QString &word);
    // A material ("wooden", "glass", "terracotta"), with the colour a thing made of it takes; none
    // when the word is no material. Glass keeps the thing's own colour: it is seen through.
    static bool isMaterial(const QString &word);
    static std::optional<QColor> materialColour(const QString &word);
    // A word for a group ("family", "herd", "pair"): how many it stands for; -1 when it is none.
    static int groupCount(const QString &word);
    // Any of the above.
    static bool describes(const QString &word)
    {
        return isMaking(word) || isMaterial(word) || groupCount(word) >= 0;
    }
};
