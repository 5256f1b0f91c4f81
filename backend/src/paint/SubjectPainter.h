#pragma once

#include "paint/Stand.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QStringList>
#include <optional>

class Canvas;
class Rng;

// Draws the things the prompt names from the catalogue of subjects, as part of the scene: large,
// standing on the ground (or flying in the sky, floating on the water), in the colour the prompt
// asks for, lit by the scene's light, with a shadow on the ground or a reflection in still water.
class SubjectPainter
{
public:
    // `standY` is where things stand when the scene has a ledge of its own (a windowsill); below 0
    // the ground decides.
    SubjectPainter(Canvas &canvas, double standY = -1);
    // In a near setting: where its surface holds things.
    SubjectPainter(Canvas &canvas, const Stand &stand);

    // Returns the names drawn, one for every thing, in the order drawn; `boxes`, when given, gets
    // where each was drawn, in the same order.
    QStringList paint(Rng &rng, QList<QRectF> *boxes = nullptr);

    // The picture's own colours turned toward `colour`: its main hue moves to the colour's hue,
    // or, for white, grey and black, its colours give way to the colour's lightness.
    static QImage recoloured(const QImage &picture, const QColor &colour);

private:
    enum class Place { Ground, Sky, Water, Space };
    struct Item
    {
        int entry = -1;
        QString name;
        std::optional<QColor> colour;
        Place place = Place::Ground;
    };

    Place placeOf(int entry) const;
    QImage lit(const QImage &picture) const;
    void drawOnGround(const QImage &picture, QRectF box);
    void drawOnWater(const QImage &picture, QRectF box);
    void drawBank(Rng &rng, double top);

    Canvas &m_canvas;
    double m_standY;
    std::optional<Stand> m_stand;
};
