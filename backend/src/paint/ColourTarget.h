#pragma once

// What a colour word of a prompt paints: "turquoise lake" colours the water, "red poppies" the
// flowers, a colour on its own the sky.
enum class ColourTarget { General, Sky, Water, Land, Blossom, Accent };
