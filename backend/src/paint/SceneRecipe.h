#pragma once

#include "paint/Landscape.h"
#include "paint/Motif.h"
#include "paint/PromptTraits.h"
#include "paint/TimeOfDay.h"
#include "paint/Treatment.h"
#include "paint/Weather.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <cstdint>

struct PaintJob;
struct PromptTraits;
class Rng;

// Every decision about one picture, taken once from the prompt's traits and the seed: the painters
// that follow only carry it out.
struct SceneRecipe
{
    TimeOfDay time = TimeOfDay::Day;
    Weather weather = Weather::Clear;
    Landscape landscape = Landscape::Mountains;
    Treatment treatment = Treatment::Photographic;
    QList<Motif> motifs;
    bool backdropMountains = false; // mountains behind another landscape
    bool treeLine = false; // rows of trees in front of another landscape
    QList<PromptTraits::Subject> subjects; // each with its count decided
    Place place;
    bool portrait = false;
    int boats = 0; // 0: as many as the seed likes
    int windmills = 0; // as many as the prompt counts, at least one when it names them
    int balloons = 0; // 0: as many as the seed likes

    QColor skyTop, skyMiddle, skyHorizon;
    QColor sunColour, glowColour;
    QColor landFar, landNear, ground;
    QColor water;
    QColor accent, accent2;
    QList<QColor> blossoms; // small bright colours: flowers, lit windows, nebula clouds
    int promptBlossoms = 0; // how many of the first blossoms the prompt asked for

    double horizon = 0.6; // fraction of the height
    QPointF sun; // fractions of width and height
    double sunRadius = 0.06; // fraction of the shorter side
    bool sunVisible = true;
    double cloudiness = 0.3; // 0 clear to 1 overcast
    double detail = 0.5; // 0 at the fewest steps, 1 at the most
    double contrast = 1.0; // from the guidance scale
    double saturation = 1.0;
    double grain = 0.02;
    bool dark = false;
    bool autumn = false; // foliage in reds and golds
    bool wintry = false; // snow on the ground, the trees and the peaks

    std::uint64_t seed = 0; // for the painters' own streams

    static SceneRecipe compose(const PromptTraits &traits, const PaintJob &job, Rng &rng);
};
