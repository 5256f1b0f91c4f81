#pragma once

#include "core/model/CutOutModel.h"
#include "core/model/StabilityImages.h"

#include <optional>

// Looks up one picture of a shown result for the result screens.
class ResultImageIndex
{
public:
    // The image at index, or an empty record (every field absent) when there is no result, no
    // image list, or the index is past its end. The index is never negative.
    static StabilityImages imageAt(const std::optional<CutOutModel> &result, qsizetype index);
};
