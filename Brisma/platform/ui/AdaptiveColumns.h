#pragma once

// Widths at which the screens change arrangement, and the column count of a grid for a width.
// Up to compactMaxWidth a screen keeps its phone arrangement; above it, grids show as many
// columns as fit at a comfortable tile width instead of stretching their tiles, and text keeps
// a readable measure.
class AdaptiveColumns
{
public:
    static constexpr double compactMaxWidth = 600.0;
    // From here a screen has room for two panes side by side.
    static constexpr double twoPaneMinWidth = 1000.0;
    static constexpr double minimumTileWidth = 160.0;
    static constexpr double maximumTileWidth = 260.0;
    // The widest a column of text or a form is drawn before it gets margins.
    static constexpr double readableWidth = 680.0;

    static bool isRegular(double width) { return width > compactMaxWidth; }

    // Columns for a grid `width` wide with `insets` (both sides together) and `spacing` between
    // columns: `compactCount` on a compact width, else the fewest columns whose tiles are at
    // most maximumTileWidth, kept at least minimumTileWidth wide and never below compactCount.
    static int count(double width, int compactCount, double spacing, double insets);
    // The tile width those columns get.
    static double tileWidth(double width, int columns, double spacing, double insets);
};
