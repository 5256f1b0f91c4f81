#pragma once

// Things placed into a landscape.
enum class Motif {
    Castle,
    Lighthouse,
    LoneTree,
    Balloons,
    Birds,
    Aurora,
    Moon,
    Planet,
    Waterfall,
    Pyramids,
    Waves,
    Boats,
    Cliff, // a headland over the water, for something to stand on
    Pool, // a pool of water on the land: an oasis
    Window, // seen from indoors: a wall, a window and its sill
    Windmill,
};
