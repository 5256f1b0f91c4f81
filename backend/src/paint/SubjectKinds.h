#pragma once

#include <QString>

// Breeds, varieties and models named for the kind of thing they are: a corgi is a dog, a tabby a
// cat, a mustang a horse. When the catalogue has no picture of the very thing, the nearest kind it
// has is drawn, and the picture says so by that kind's name.
class SubjectKinds
{
public:
    // The catalogue name of the kind a one-word name belongs to; empty when it is no known kind.
    static QString kindOf(const QString &word);
    // The same for names of two or three words ("golden retriever", "maine coon").
    static QString kindOfName(const QString &words);
};
