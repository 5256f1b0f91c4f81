#pragma once

// How a painted scene is rendered: the look a style's words ask for.
enum class Treatment {
    Photographic,
    Oil,
    Watercolour,
    PixelArt,
    Neon,
    Sketch,
    Ink,
    LowPoly,
    StainedGlass,
    PopArt,
    Impressionist,
    Synthwave,
    Pastel,
    Mosaic,
    Cinematic,
    Fantasy,
    Anime,
    Noir,
};
