/*
 * Keeps the ratio, width and height in step by setting them together.
 */
#include "core/model/StabilityAiData.h"

void StabilityAiData::setAspectRatio(const AIArtDataModel::AspectRatio &ratio)
{
    const QSizeF size = ratio.pixelSize();
    width = static_cast<int>(size.width());
    height = static_cast<int>(size.height());
    aspectRatioSize = ratio;
}
