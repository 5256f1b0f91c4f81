/*
 * Derives a column count from the width, then trims it while tiles are too narrow.
 */
#include "platform/ui/AdaptiveColumns.h"

#include <algorithm>
#include <cmath>

int AdaptiveColumns::count(double width, int compactCount, double spacing, double insets)
{
    compactCount = std::max(1, compactCount);
    if (!isRegular(width))
        return compactCount;
    const double room = width - insets;
    // Width 700, spacing 10 and insets 20 give 690 / 270, rounded up to 3 columns of 220 each.
    int columns = int(std::ceil((room + spacing) / (maximumTileWidth + spacing)));
    while (columns > compactCount && tileWidth(width, columns, spacing, insets) < minimumTileWidth)
        --columns;
    return std::max(compactCount, columns);
}

double AdaptiveColumns::tileWidth(double width, int columns, double spacing, double insets)
{
    columns = std::max(1, columns);
    return std::max(0.0, (width - insets - (columns - 1) * spacing) / columns);
}
