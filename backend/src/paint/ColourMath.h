/*
 * Mixes and shifts colours for the painters without keeping any state. The blending functions work
 * on RGB channels, while the hue, saturation and lightness functions go through HSL and back. Qt
 * reports a hue of -1 for greys, so the HSL functions each deal with that case before using the
 * hue.
 */
#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

// Colour arithmetic the painter uses everywhere; plain functions, no state.
namespace ColourMath {

inline QColor mix(const QColor &a, const QColor &b, double t)
{
    // Clamping keeps the result between a and b, alpha included, whatever t a caller computes.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t),
        float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

inline QColor withAlpha(QColor c, double alpha)
{
    // Replaces the alpha the colour had; it does not multiply it.
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

// Moves the hue toward the hue of `target` by `t`, keeping lightness; greys pass their lightness on.
inline QColor tint(const QColor &base, const QColor &target, double t)
{
    const QColor b = base.toHsl();
    const QColor g = target.toHsl();
    // A nearly grey target has no useful hue, so the base keeps its own, and moves towards low
    // saturation and the target's lightness at 60% of t.
    if (g.hslSaturationF() < 0.08f)
        return mix(base,
            QColor::fromHslF(b.hslHueF() < 0 ? 0 : b.hslHueF(), b.hslSaturationF() * 0.3f, g.lightnessF()),
            t * 0.6);
    // A grey base starts at the target's hue, which makes delta zero.
    float hue = b.hslHueF() < 0 ? g.hslHueF() : b.hslHueF();
    float delta = g.hslHueF() - hue;
    // Takes the short way round the colour wheel: from 0.9 to 0.1 the delta of -0.8 becomes 0.2,
    // so t = 0.5 ends at hue 0 and not at 0.5.
    if (delta > 0.5f)
        delta -= 1.0f;
    if (delta < -0.5f)
        delta += 1.0f;
    hue = std::fmod(hue + delta * float(t) + 1.0f, 1.0f);
    const float saturation
        = b.hslSaturationF() + (std::max(g.hslSaturationF(), 0.35f) - b.hslSaturationF()) * float(t);
    return QColor::fromHslF(hue, std::clamp(saturation, 0.0f, 1.0f), b.lightnessF(), b.alphaF());
}

inline QColor shiftHue(const QColor &c, double degrees)
{
    const QColor h = c.toHsl();
    if (h.hslHueF() < 0)
        return c;
    // Adding 1 keeps fmod's argument positive for small negative turns: hue 0.05 turned by -30
    // degrees gives about 0.967.
    return QColor::fromHslF(float(std::fmod(h.hslHueF() + degrees / 360.0 + 1.0, 1.0)), h.hslSaturationF(),
        h.lightnessF(), h.alphaF());
}

inline QColor scaleSaturation(const QColor &c, double factor)
{
    const QColor h = c.toHsl();
    // Raising a grey's hue from -1 to 0 shows no red, because its saturation is 0 and stays 0 when
    // multiplied.
    return QColor::fromHslF(std::max(h.hslHueF(), 0.0f),
        float(std::clamp(h.hslSaturationF() * factor, 0.0, 1.0)), h.lightnessF(), h.alphaF());
}

inline QColor scaleLightness(const QColor &c, double factor)
{
    const QColor h = c.toHsl();
    return QColor::fromHslF(std::max(h.hslHueF(), 0.0f), h.hslSaturationF(),
        float(std::clamp(h.lightnessF() * factor, 0.0, 1.0)), h.alphaF());
}

inline double luminance(const QColor &c)
{
    // The weights add up to 1 and are applied to the stored channel values without undoing gamma.
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

} // namespace ColourMath
