#pragma once

#include "core/model/PictureRecipe.h"
#include "core/model/PictureRecipeFile.h"
#include "core/model/StabilityAiData.h"

#include <QString>
#include <QStringList>
#include <optional>

// Puts a picture's recipe back into the settings of a new request, as far as our catalogues
// and the expert panel's ranges allow. Every value that cannot be used is left out, the
// setting keeps what it had, and the value is named in leftOut so the user can be told.
class RecipeRestorer
{
public:
    struct Outcome
    {
        // The prompt to put into the prompt box, cut to its limit; absent when the recipe has none.
        std::optional<QString> prompt;
        // One short phrase per value left out, e.g. "the sampler \"DPM++ 2M Karras\"".
        QStringList leftOut;
        // Whether any expert setting was restored (the expert panel should then be on).
        bool restoredExpertSettings = false;
        // The picture had no recipe and became the starting image.
        bool becameStartingImage = false;
    };

    static constexpr int promptLimit = 500;

    static Outcome apply(const PictureRecipe &recipe, StabilityAiData &data);
    // A picture opened by the user: its recipe restored, or, without one, the picture itself
    // as the starting image.
    static Outcome restore(const PictureRecipeFile::Opened &picture, StabilityAiData &data);

    // A message for the user naming what was left out; empty when nothing was.
    static QString leftOutMessage(const QStringList &leftOut);
};
