#pragma once

#include <QString>

// Counting and cutting text the way a user counts it: by characters as shown (grapheme
// clusters), so that an emoji or an accented letter counts once and is never cut in half.
class UserCharacters
{
public:
    static qsizetype count(const QString &text);
    // The first `length` characters of the text (all of it when it is shorter).
    static QString prefix(const QString &text, qsizetype length);
};
