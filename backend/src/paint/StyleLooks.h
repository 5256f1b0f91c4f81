#pragma once

#include <QString>
#include <QStringList>

// The styles' own texts, as the application appends them to a prompt. A style's words set how a
// picture looks and never what is drawn in it: "sharp focus" asks for no razor, "cinematic" for
// no film camera.
class StyleLooks
{
public:
    StyleLooks() = default;
    explicit StyleLooks(const QStringList &texts);

    struct Split
    {
        QString names; // what the user asked to see
        QString look; // the style's text, empty when the prompt ends in none
    };
    // The longest style text the prompt ends with is its look; what stands before it, the names.
    // A prompt that is nothing but a style's text keeps it as names.
    Split split(const QString &prompt) const;

private:
    QStringList m_texts; // longest first
};
