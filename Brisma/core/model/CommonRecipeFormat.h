#pragma once

#include "core/model/PictureRecipe.h"

#include <QString>
#include <optional>

// The "parameters" text that popular diffusion tools keep in their pictures and show as the
// picture's info: the prompt first, an optional "Negative prompt:" part, then one line of
// settings such as "Steps: 30, Sampler: Euler a, CFG scale: 7, Seed: 1234, Size: 512x768,
// Model: stable-diffusion-v1-5".
class CommonRecipeFormat
{
public:
    static QString write(const PictureRecipe &recipe);
    // Absent when the text is empty; a text without a settings line is all prompt.
    static std::optional<PictureRecipe> read(const QString &text);

    // The name those tools give one of our samplers, and back (either spelling is read).
    static QString commonSamplerName(const QString &ourName);
    static std::optional<QString> ourSamplerName(const QString &name);
};
