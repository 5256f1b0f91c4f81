#pragma once

#include "shell/theme/FontName.h"

#include <QString>

// Which face a Font uses: one of the application's own fonts (by catalogue case or by name), or
// the system face in a weight or style.
class FontType
{
public:
    enum class Kind { installed, custom, systemWeighted, monoSpacedDigit, system, systemBold, systemItatic };

    static FontType installed(FontName name)
    {
        FontType type(Kind::installed);
        type.m_name = fontNameText(name);
        return type;
    }
    static FontType custom(const QString &name)
    {
        FontType type(Kind::custom);
        type.m_name = name;
        return type;
    }
    // Weights on the system's scale: -1 (thinnest) to 1 (heaviest), 0 regular.
    static FontType systemWeighted(double weight)
    {
        FontType type(Kind::systemWeighted);
        type.m_weight = weight;
        return type;
    }
    // Carries its own size, which wins over the Font's size.
    static FontType monoSpacedDigit(double size, double weight)
    {
        FontType type(Kind::monoSpacedDigit);
        type.m_size = size;
        type.m_weight = weight;
        return type;
    }
    static FontType system() { return FontType(Kind::system); }
    static FontType systemBold() { return FontType(Kind::systemBold); }
    static FontType systemItatic() { return FontType(Kind::systemItatic); }

    Kind kind() const { return m_kind; }
    // The font name of installed and custom; empty otherwise.
    const QString &name() const { return m_name; }
    double weight() const { return m_weight; }
    double size() const { return m_size; }

private:
    explicit FontType(Kind kind)
        : m_kind(kind)
    {
    }

    Kind m_kind;
    QString m_name;
    double m_weight = 0.0;
    double m_size = 0.0;
};
