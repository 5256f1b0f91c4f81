#pragma once

#include "shell/theme/IconPainter.h"

#include <QHash>
#include <QIconEngine>

// An icon that draws its glyph when a size is first asked for, and only that size. Screens set
// dozens of icons on controls that are hidden, in menus or in panels not opened yet; drawing each
// of them at every pixel density up front was a good part of the start-up.
class DrawnIconEngine : public QIconEngine
{
public:
    DrawnIconEngine(int side, const QColor &colour, double penWidth, IconPainter::Glyph glyph);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    // `size` in device pixels, as the icon asks for it.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;
    bool isNull() override { return false; }

private:
    int m_side;
    QColor m_colour;
    double m_penWidth;
    IconPainter::Glyph m_glyph;
    QHash<QPair<int, int>, QPixmap> m_drawn; // by edge and mode
};
