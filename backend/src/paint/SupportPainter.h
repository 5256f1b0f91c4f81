#pragma once

#include "paint/Stand.h"

#include <QColor>
#include <QRectF>

class Canvas;
class Rng;

// The things a prompt names only to hold or frame its subject: a pot, a vase, a plate, a bowl, a
// basket, a bridge, a branch, an iceberg, a fence, a pier, a sofa, a fireplace. Some are drawn
// before the subject, which then stands on them; a container's front, a fence the subject is behind,
// or a bridge it passes under are drawn after it.
class SupportPainter
{
public:
    explicit SupportPainter(Canvas &canvas);

    // Draws what goes behind the subject; gives where the subject then stands.
    Stand before(Rng &rng, const Stand &ground);
    // Draws what goes in front of the subject, whose pictures cover `things`.
    void after(Rng &rng, const QRectF &things);

private:
    QColor material(const QColor &fallback) const;

    Canvas &m_canvas;
    QRectF m_container;
};
