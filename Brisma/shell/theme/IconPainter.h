#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <functional>

class QPainter;

// Draws the application's line icons in code, so that they take the theme's colours and stay sharp
// at any pixel density. A glyph draws itself on a square of `side` points with the painter as it
// is handed over: antialiased, a pen of the colour with round caps and joins, no brush.
class IconPainter
{
public:
    using Glyph = std::function<void(QPainter &painter, double side)>;

    static QPixmap pixmap(
        int side, qreal devicePixelRatio, const QColor &colour, double penWidth, const Glyph &glyph);
    // The glyph drawn on a canvas of that many pixels, at a density of 1.
    static QPixmap pixels(const QSize &pixels, int side, const QColor &colour, double penWidth, const Glyph &glyph);
    // The glyph, drawn at the size and density it is first shown at.
    static QIcon icon(int side, const QColor &colour, double penWidth, const Glyph &glyph);
    // The usual pen for a glyph of that side: thicker on larger icons, never thinner than 1.5.
    static double penWidthFor(int side, double divisor = 12.0);
};
