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
};
