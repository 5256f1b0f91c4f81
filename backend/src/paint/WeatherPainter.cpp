/*
 * Paints the recipe's weather onto the canvas image: fog, rain over fog, snow, or nothing for the
 * other values. Sizes follow the canvas's width, height and unit. Placement comes from the rng
 * passed through paint, so reordering the draws changes the picture that a given sequence yields.
 */
#include "paint/WeatherPainter.h"

#include "paint/Canvas.h"
#include "paint/ColourMath.h"
#include "paint/SoftLayer.h"

#include <QLinearGradient>
#include <QRadialGradient>

using namespace ColourMath;

WeatherPainter::WeatherPainter(Canvas &canvas)
    : m_canvas(canvas)
{
}

void WeatherPainter::paint(Rng &rng)
{
    switch (m_canvas.recipe.weather) {
    case Weather::Fog:
        fog(rng);
        break;
    case Weather::Rain:
        // Mist goes down first so that the streaks are drawn on top of it.
        fog(rng);
        rain(rng);
        break;
    case Weather::Snow:
        snow(rng);
        break;
    default:
        break;
    }
}

void WeatherPainter::fog(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    SoftLayer layer(m_canvas.image);
    QPainter &p = layer.painter();
    p.setPen(Qt::NoPen);
    const QColor mist = mix(r.skyHorizon, QColor(0xe8ecf0), r.time == TimeOfDay::Night ? 0.1 : 0.35);
    // An even veil, then drifting banks.
    p.fillRect(
        QRectF(0, 0, m_canvas.w, m_canvas.h), withAlpha(mist, r.weather == Weather::Rain ? 0.12 : 0.18));
    const int banks = m_canvas.count(12, 0.5);
    for (int i = 0; i < banks; ++i) {
        const QPointF at(rng.uniform() * m_canvas.w, m_canvas.horizonY + rng.range(-0.12, 0.3) * m_canvas.h);
        const double rx = rng.range(0.25, 0.6) * m_canvas.w;
        const double ry = rng.range(0.03, 0.07) * m_canvas.h;
        QRadialGradient g(at, rx);
        g.setColorAt(0, withAlpha(mist, 0.45));
        g.setColorAt(1, withAlpha(mist, 0));
        p.setBrush(g);
        // The gradient is circular, so a circle of radius rx is squashed vertically by ry / rx
        // about its own centre, and the fade reaches zero right at the ellipse's rim. With rx 300
        // and ry 30 the scale is 0.1.
        p.save();
        p.translate(at);
        p.scale(1.0, ry / rx);
        p.translate(-at);
        p.drawEllipse(at, rx, rx);
        p.restore();
    }
}

void WeatherPainter::rain(Rng &rng)
{
    const SceneRecipe &r = m_canvas.recipe;
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor drop = mix(r.skyHorizon, QColor(0xdfe8f0), 0.5);
    // One slant for the whole shower keeps the streaks parallel: at 0.25, a fall of 20 pixels
    // drifts 5 sideways.
    const double slant = rng.range(-0.25, 0.25);
    const int drops = m_canvas.count(700, 0.6);
    for (int i = 0; i < drops; ++i) {
        const double x = rng.uniform() * m_canvas.w;
        const double y = rng.uniform() * m_canvas.h;
        const double length = rng.range(8, 22) * m_canvas.unit;
        p.setPen(QPen(withAlpha(drop, rng.range(0.12, 0.35)), rng.range(0.4, 1.0) * m_canvas.unit));
        p.drawLine(QPointF(x, y), QPointF(x + slant * length, y + length));
    }
}

void WeatherPainter::snow(Rng &rng)
{
    QPainter p(&m_canvas.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int flakes = m_canvas.count(500, 0.6);
    for (int i = 0; i < flakes; ++i) {
        // Cubing favours small flakes, and larger ones are fainter. A draw of 0.5 gives 0.125, so
        // a radius of about 1.04 units at opacity 0.7; a draw near 1 gives about 4.1 units at
        // 0.35.
        const double near = std::pow(rng.uniform(), 3.0);
        const double size = (0.6 + 3.5 * near) * m_canvas.unit;
        const QPointF at(rng.uniform() * m_canvas.w, rng.uniform() * m_canvas.h);
        p.setBrush(withAlpha(QColor(0xffffff), 0.35 + 0.4 * (1 - near)));
        p.drawEllipse(at, size, size);
    }
}
