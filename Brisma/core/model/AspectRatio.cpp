/*
 * Maps proportions to pixel sizes and sizes back to proportions.
 */
#include "core/model/AspectRatio.h"

namespace AIArtDataModel {

QSizeF AspectRatio::pixelSize() const
{
    switch (m_kind) {
    case Kind::custom:
        return m_customSize;
    case Kind::square:
        return {512, 512};
    case Kind::ratio2_3:
        return {512, 768};
    case Kind::ratio3_2:
        return {768, 512};
    }
    return {512, 512};
}

bool AspectRatio::isCustomSide(int side)
{
    // Counting steps from the smallest side, 576 passes (64 % 64 = 0) and 600 does not (88 % 64 =
    // 24).
    return side >= smallestCustomSide && side <= largestCustomSide
        && (side - smallestCustomSide) % customSideStep == 0;
}

std::optional<AspectRatio> AspectRatio::forSize(int width, int height)
{
    // Fixed ratios come first, so 512 × 768 becomes ratio2_3 and not a custom ratio, which would
    // compare unequal to it.
    for (const AspectRatio &fixed : {square(), ratio2_3(), ratio3_2()}) {
        if (fixed.pixelSize() == QSizeF(width, height))
            return fixed;
    }
    if (isCustomSide(width) && isCustomSide(height))
        return custom(QSizeF(width, height));
    return std::nullopt;
}

} // namespace AIArtDataModel
