#pragma once

#include "core/model/StringDictionary.h"

#include <QList>
#include <QStringList>

// Reading the random-prompt catalogue: of each object only "prompt" is used; objects without
// one are skipped.
class RandomPrompts
{
public:
    static QStringList promptTexts(const QList<StringDictionary> &reply);
};
