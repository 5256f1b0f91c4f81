#pragma once

#include "paint/Place.h"

#include <QColor>
#include <functional>
#include <optional>

class WordMatcher;

// Reads where things stand from a prompt's words: the near setting ("on a wooden table", "against a
// yellow wall", "on a stage"), the supports named only to hold the subject ("in a terracotta pot",
// "on a branch") and how the first thing stands to them ("under", "crossing", "in front of").
class PlaceReader
{
public:
    using ColourOf = std::function<std::optional<QColor>(const QString &)>;

    // Finds the setting and the supports, with the colour or material said of them, and claims those
    // words so that none of them is drawn as a thing of its own. Words of making, materials and
    // groups ("brush strokes", "paper", "a family of") are claimed too.
    static Place claim(const WordMatcher &words, const ColourOf &colourOf);
    // How the thing whose words end at `subjectLast` stands to what follows it.
    static void relate(const WordMatcher &words, int subjectLast, Place &place);
    // A word that names a setting or a support.
    static bool isPlaceWord(const QString &word);
    // The word index of what a "field of", "meadow of" or "carpet of" is made of; -1 when none.
    static int carpetWord(const WordMatcher &words);
};
