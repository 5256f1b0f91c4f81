#pragma once

#include "core/model/PromptStabilityData.h"

#include <QDateTime>

// One picture in the Trash whose project is still in the library. `project` holds the owner's
// parameters (for the picture's recipe) with this picture as its only image.
struct TrashedPicture
{
    PromptStabilityData project;
    QDateTime trashedAt;

    const ResultImage &picture() const { return project.resultImages.constFirst(); }
};
