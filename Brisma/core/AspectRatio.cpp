/*
 * Gives an aspect ratio's size in pixels: the stored size for a custom one, fixed dimensions for
 * the others.
 */
#include "core/AspectRatio.h"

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

} // namespace AIArtDataModel
