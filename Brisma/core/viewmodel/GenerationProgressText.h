#pragma once

#include "core/model/GenerationProgress.h"

#include <QString>

// The one line that tells the user how far a generation is: "Picture 2 of 4 · 42% · about 12 s
// left", "Place 3 in the queue · about 2 min left". Shown under the loader and on the terminal.
class GenerationProgressText
{
public:
    static QString describe(const GenerationProgress &progress);
    // "about 12 s left", "about 3 min left", "about 1 h 5 min left".
    static QString timeLeft(double seconds);
    // What a screen reader says once a generation ended: "2 pictures are ready", "Cancelled".
    static QString finished(int pictures);
    static QString cancelled();
};
