/*
 * Gives each shared text size its value in points, which FontSize reads when a font is made.
 */
#pragma once

// The text sizes the screens share, in points.
enum class StandardSize { h1, h2, h3, h4, h5, h6, size32, size26, size25, size23, size13, size15 };

// A case's name is not always its value: size13 is 13.3 and h3 is 16.67. A value outside the
// enumeration gives 0.
constexpr double standardSizePoints(StandardSize size)
{
    switch (size) {
    case StandardSize::h1:
        return 20.0;
    case StandardSize::h2:
        return 18.0;
    case StandardSize::h3:
        return 16.67;
    case StandardSize::h4:
        return 14.0;
    case StandardSize::h5:
        return 12.0;
    case StandardSize::h6:
        return 10.0;
    case StandardSize::size32:
        return 32.0;
    case StandardSize::size26:
        return 26.0;
    case StandardSize::size25:
        return 25.0;
    case StandardSize::size23:
        return 23.0;
    case StandardSize::size13:
        return 13.3;
    case StandardSize::size15:
        return 15.0;
    }
    return 0.0;
}
