/*
 * Checks the index before reading, so an empty image list also gives the empty record.
 */
#include "core/model/ResultImageIndex.h"

StabilityImages ResultImageIndex::imageAt(const std::optional<CutOutModel> &result, qsizetype index)
{
    if (!result || !result->images || index < 0 || index >= result->images->size())
        return StabilityImages {};
    return result->images->at(index);
}
