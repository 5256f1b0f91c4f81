/*
 * Turns a face and a size into a QFont by passing them to the shared FontManager, with one call
 * for named fonts and others for the system faces.
 */
#include "shell/theme/Font.h"

#include "FontManager.h"

QFont Font::instance() const
{
    auto &fonts = FontManager::shared();
    const double points = size.points();
    switch (type.kind()) {
    case FontType::Kind::installed:
    case FontType::Kind::custom: {
        const auto font = fonts.font(type.name(), points);
        // The dereference below relies on stopForMissingFont() not returning, since there is no
        // font to give back.
        if (!font)
            FontManager::stopForMissingFont(type.name());
        return *font;
    }
    case FontType::Kind::systemWeighted:
        return fonts.systemFont(points, type.weight());
    case FontType::Kind::monoSpacedDigit:
        return fonts.monospacedDigitFont(type.size(), type.weight());
    case FontType::Kind::system:
        return fonts.systemFont(points);
    case FontType::Kind::systemBold:
        // Bold is a fixed 0.4 on the weight scale of -1 to 1.
        return fonts.systemFont(points, 0.4);
    case FontType::Kind::systemItatic:
        return fonts.systemFont(points, 0.0, true);
    }
    return fonts.systemFont(points);
}
