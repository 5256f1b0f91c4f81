/*
 * Turns the traits read from a prompt, the job's settings and a random stream into the choices a
 * painter works from. compose() settles them in an order where later steps read earlier ones:
 * landscape, time, weather, colours, motifs and subjects, then horizon, sun, clouds and finish.
 * What the prompt names mostly wins over chance, but the landscape can overrule it, as space does
 * with daylight. The draws come from one stream in sequence, so an added or moved draw changes
 * what is chosen after it.
 */
#include "paint/SceneRecipe.h"

#include "paint/ColourMath.h"
#include "paint/PaintJob.h"
#include "paint/PromptTraits.h"
#include "paint/Rng.h"

#include <algorithm>
#include <functional>

using namespace ColourMath;

namespace {

// Picks a value with a chance in proportion to its weight; the weights need not add up to 100.
// With 34, 32, 16 and 18, a draw of 0.5 gives r = 50: that is not below 34, so 34 comes off, and
// the remaining 16 is below 32, which picks the second. The list must not be empty.
template<typename T> T weightedPick(Rng &rng, std::initializer_list<std::pair<T, double>> choices)
{
    double total = 0;
    for (const auto &choice : choices)
        total += choice.second;
    double r = rng.uniform() * total;
    for (const auto &choice : choices) {
        if (r < choice.second)
            return choice.first;
        r -= choice.second;
    }
    // Reached only if rounding, or a draw of exactly 1, leaves r at or above the last weight.
    return choices.begin()->first;
}

void applyTimePalette(SceneRecipe &r, Rng &rng)
{
    switch (r.time) {
    case TimeOfDay::Day:
        r.skyTop = QColor(0x2a64c9);
        r.skyMiddle = QColor(0x5d9be6);
        r.skyHorizon = QColor(0xcfe7fb);
        r.sunColour = QColor(0xfffbea);
        r.glowColour = QColor(0xfff4c9);
        r.landFar = QColor(0x8eaecb);
        r.landNear = QColor(0x3f7a3c);
        r.ground = QColor(0x4d8a3a);
        r.water = QColor(0x2f78b7);
        break;
    case TimeOfDay::Sunset:
        r.skyTop = QColor(0x271a5c);
        r.skyMiddle = QColor(0xc4477d);
        r.skyHorizon = QColor(0xffb14e);
        r.sunColour = QColor(0xffe3a1);
        r.glowColour = QColor(0xff9a4a);
        r.landFar = QColor(0x8a4a78);
        r.landNear = QColor(0x2c1836);
        r.ground = QColor(0x3a2040);
        r.water = QColor(0x5b3a7a);
        break;
    case TimeOfDay::Dawn:
        r.skyTop = QColor(0x5d72c4);
        r.skyMiddle = QColor(0xeea6b9);
        r.skyHorizon = QColor(0xffe2b3);
        r.sunColour = QColor(0xfff3d6);
        r.glowColour = QColor(0xffc9a0);
        r.landFar = QColor(0xa58fb4);
        r.landNear = QColor(0x4a5671);
        r.ground = QColor(0x5c6b5a);
        r.water = QColor(0x8a9cc9);
        break;
    case TimeOfDay::Night:
        r.skyTop = QColor(0x060b1f);
        r.skyMiddle = QColor(0x142456);
        r.skyHorizon = QColor(0x36558f);
        r.sunColour = QColor(0xf4f0dc);
        r.glowColour = QColor(0xa8bcff);
        r.landFar = QColor(0x2c3d6b);
        r.landNear = QColor(0x121a30);
        r.ground = QColor(0x17223a);
        r.water = QColor(0x1a2f5c);
        break;
    }
    r.accent = shiftHue(r.skyMiddle, rng.range(-20, 20));
    r.accent2 = r.glowColour;
}

// Synthwave replaces all eleven scene colours, whatever the hour or season set; neon changes only
// the accents and keeps the sky of the hour.
void applyTreatmentPalette(SceneRecipe &r)
{
    switch (r.treatment) {
    case Treatment::Synthwave:
        r.skyTop = QColor(0x10002b);
        r.skyMiddle = QColor(0x6a1b9a);
        r.skyHorizon = QColor(0xff5fa8);
        r.sunColour = QColor(0xffd23f);
        r.glowColour = QColor(0xff4fa3);
        r.landFar = QColor(0x3d0f5e);
        r.landNear = QColor(0x1a0633);
        r.ground = QColor(0x14022a);
        r.water = QColor(0x2b0b4f);
        r.accent = QColor(0x00e5ff);
        r.accent2 = QColor(0xff2bd6);
        break;
    case Treatment::Neon:
        r.accent = QColor(0xff2bd6);
        r.accent2 = QColor(0x00e5ff);
        break;
    default:
        break;
    }
}

void applySpacePalette(SceneRecipe &r, Rng &rng)
{
    static const QRgb pairs[][2] = {
        {0xd6249f, 0x2e5eaa},
        {0x138d90, 0x7b2cbf},
        {0xff7b25, 0x7b2cbf},
        {0x22c7e8, 0xff6fb5},
        {0xe0301e, 0x3f2b96},
    };
    // The upper bound is the index of the last pair, so a new row needs a new bound. Land and
    // water colours are not set here and stay those of the night.
    const auto &pair = pairs[rng.integer(0, 4)];
    r.skyTop = QColor(0x03020a);
    r.skyMiddle = QColor(0x0b0820);
    r.skyHorizon = QColor(0x1a1238);
    r.accent = QColor(pair[0]);
    r.accent2 = QColor(pair[1]);
    r.sunColour = QColor(0xfff6e0);
    r.glowColour = QColor(0xffd9a0);
}

// Works on a palette already in place, so it runs after the time, landscape and treatment steps.
// Colours for sky, water or land are applied in list order, a second one over the first; colours
// without a target wait in a queue until it is known whether sky and land were named.
void applyPromptColours(SceneRecipe &r, const QList<PromptTraits::Colour> &colours)
{
    QList<QColor> general;
    QList<QColor> named;
    QList<QColor> accents;
    bool skySet = false;
    bool landSet = false;
    for (const PromptTraits::Colour &c : colours) {
        switch (c.target) {
        case ColourTarget::Sky:
            // A colour said of the sky itself takes it over.
            r.skyMiddle = tint(r.skyMiddle, c.colour, 0.9);
            r.skyHorizon = tint(r.skyHorizon, c.colour, 0.7);
            r.skyTop = tint(r.skyTop, c.colour, 0.55);
            r.glowColour = tint(r.glowColour, c.colour, 0.6);
            r.accent = c.colour;
            skySet = true;
            break;
        case ColourTarget::Water:
            r.water = mix(r.water, c.colour, 0.65);
            break;
        case ColourTarget::Land:
            r.landFar = tint(r.landFar, c.colour, 0.5);
            r.landNear = mix(r.landNear, c.colour, 0.45);
            r.ground = mix(r.ground, c.colour, 0.7);
            landSet = true;
            break;
        case ColourTarget::Blossom:
            named.append(c.colour);
            break;
        case ColourTarget::Accent:
            r.accent2 = c.colour;
            accents.append(c.colour);
            break;
        case ColourTarget::General:
            general.append(c.colour);
            break;
        }
    }
    // Colours named on their own: the first colours the sky, the next the land.
    if (!general.isEmpty() && !skySet) {
        // Taking the colour off the queue leaves the next one for the land. Red and green without
        // targets give a red sky and green land; if the prompt also named a blue sky, red goes to
        // the land and green to the blossoms.
        const QColor first = general.takeFirst();
        r.skyMiddle = tint(r.skyMiddle, first, 0.7);
        r.skyHorizon = tint(r.skyHorizon, first, 0.45);
        r.skyTop = tint(r.skyTop, first, 0.35);
        r.glowColour = tint(r.glowColour, first, 0.45);
        r.water = tint(r.water, first, 0.35);
        r.accent = first;
    }
    if (!general.isEmpty() && !landSet) {
        const QColor second = general.takeFirst();
        r.landFar = tint(r.landFar, second, 0.35);
        r.landNear = tint(r.landNear, second, 0.3);
        r.ground = tint(r.ground, second, 0.3);
        r.accent2 = second;
    }
    // Flowers, sails and lit windows: what the prompt named first, then the palette's own.
    r.promptBlossoms = int(named.size());
    // Accents and leftover colours also go ahead of the palette's own but are not in
    // promptBlossoms, which compose() uses as the place to insert autumn leaves.
    r.blossoms = named + accents + general + r.blossoms;
}

// Changes each scene colour and each blossom in place. A new colour field has to join this list,
// or the seed's shift and the moods will pass it by.
void everyColour(SceneRecipe &r, const std::function<QColor(const QColor &)> &f)
{
    for (QColor *c : {&r.skyTop, &r.skyMiddle, &r.skyHorizon, &r.sunColour, &r.glowColour, &r.landFar,
             &r.landNear, &r.ground, &r.water, &r.accent, &r.accent2})
        *c = f(*c);
    for (QColor &c : r.blossoms)
        c = f(c);
}

Landscape defaultLandscape(const PromptTraits &traits, Rng &rng)
{
    // The first match wins, so the order of the tests matters: with both a waterfall and a castle
    // named, the land is a lake and the castle's draw is not made.
    if (traits.motifs.contains(Motif::Planet))
        return Landscape::Space;
    if (traits.motifs.contains(Motif::Lighthouse))
        return Landscape::Sea;
    if (traits.motifs.contains(Motif::Waterfall))
        return Landscape::Lake;
    if (traits.motifs.contains(Motif::Castle))
        return rng.chance(0.5) ? Landscape::Mountains : Landscape::Meadow;
    if (traits.motifs.contains(Motif::Windmill))
        return Landscape::Meadow;
    // What floats or swims, and what stands on ice or a pier, is on the water.
    const Place::Support support = traits.place.support;
    if (traits.motifs.contains(Motif::Boats) || support == Place::Support::Iceberg)
        return Landscape::Sea;
    if (support == Place::Support::Branch)
        return rng.chance(0.5) ? Landscape::Forest : Landscape::Meadow;
    if (support == Place::Support::Pier || support == Place::Support::Bridge)
        return rng.chance(0.5) ? Landscape::Lake : Landscape::Sea;
    for (const PromptTraits::Subject &s : traits.subjects) {
        // A name has to match one of these whole, case included. The first subject that does puts
        // the picture on a lake or the sea with even odds.
        for (const char *swimmer : {"whale", "dolphin", "shark", "swan", "duck", "sailboat", "canoe", "ship",
                 "speedboat", "ferry", "motor boat", "spouting whale", "seal"}) {
            if (s.name == QLatin1String(swimmer))
                return rng.chance(0.5) ? Landscape::Lake : Landscape::Sea;
        }
    }
    // Things named stand on open land; space is only for things said to be there.
    if (!traits.subjects.isEmpty()) {
        // These weights add up to 90, so meadow's 30 is one chance in three.
        return weightedPick<Landscape>(rng,
            {{Landscape::Mountains, 15}, {Landscape::Sea, 10}, {Landscape::Lake, 15}, {Landscape::Forest, 10},
                {Landscape::Meadow, 30}, {Landscape::Desert, 5}, {Landscape::City, 5}});
    }
    return weightedPick<Landscape>(rng,
        {{Landscape::Mountains, 20}, {Landscape::Sea, 15}, {Landscape::Lake, 15}, {Landscape::Forest, 12},
            {Landscape::Meadow, 15}, {Landscape::Desert, 8}, {Landscape::City, 8}, {Landscape::Space, 7}});
}

// Of several landscapes named, the one that shapes the picture most: water, then the built or the
// open land; mountains then stand behind it, a forest along it.
Landscape primaryLandscape(const QList<Landscape> &named)
{
    for (Landscape l : {Landscape::Lake, Landscape::Sea, Landscape::City, Landscape::Desert,
             Landscape::Forest, Landscape::Meadow, Landscape::Mountains, Landscape::Space}) {
        if (named.contains(l))
            return l;
    }
    // Covers a landscape missing from the order above. The list must hold at least one entry,
    // which compose() checks before the call.
    return named.first();
}

} // namespace

SceneRecipe SceneRecipe::compose(const PromptTraits &traits, const PaintJob &job, Rng &rng)
{
    SceneRecipe r;
    r.seed = rng.next();
    r.treatment = traits.treatment.value_or(Treatment::Photographic);
    r.landscape
        = traits.landscapes.isEmpty() ? defaultLandscape(traits, rng) : primaryLandscape(traits.landscapes);
    const bool mentions = traits.landscapes.contains(Landscape::Mountains);
    // Named mountains that lost to another open landscape are certain to be kept as a backdrop;
    // unnamed ones come in 45% of cases, and only then is a number drawn.
    r.backdropMountains = r.landscape != Landscape::Mountains && r.landscape != Landscape::Space
        && r.landscape != Landscape::City && (mentions || rng.chance(0.45));
    r.treeLine = r.landscape != Landscape::Forest && traits.landscapes.contains(Landscape::Forest);
    if (r.landscape == Landscape::Mountains || r.landscape == Landscape::Lake)
        r.treeLine = r.treeLine || rng.chance(0.5);
    if (r.landscape == Landscape::Meadow && traits.landscapes.contains(Landscape::Forest))
        r.treeLine = true;

    // A lighthouse stands by the water, on a cliff when the prompt names one.
    if (traits.motifs.contains(Motif::Lighthouse) && r.landscape != Landscape::Sea
        && r.landscape != Landscape::Lake) {
        // The land changes after the backdrop was chosen, so it is chosen again: mountains added
        // by chance go, and named ones stay unless a cliff is named too.
        r.backdropMountains
            = traits.landscapes.contains(Landscape::Mountains) && !traits.motifs.contains(Motif::Cliff);
        r.landscape = Landscape::Sea;
    }

    // A forest hides a waterfall: it falls into a lake among the trees instead.
    if (r.landscape == Landscape::Forest && traits.motifs.contains(Motif::Waterfall)) {
        r.landscape = Landscape::Lake;
        r.treeLine = true;
    }

    const bool neonish = r.treatment == Treatment::Neon || r.treatment == Treatment::Synthwave;
    const bool nightSky = traits.motifs.contains(Motif::Aurora) || traits.motifs.contains(Motif::Moon);
    // Runs from the strongest claim to the weakest: a named hour, then looks and motifs that call
    // for a night sky, then a dark mood, then free choice. Space comes afterwards and overrules
    // even a named hour.
    if (traits.time) {
        r.time = *traits.time;
    } else if (neonish || nightSky) {
        r.time = TimeOfDay::Night;
    } else if (traits.dark) {
        r.time = rng.chance(0.6) ? TimeOfDay::Night : TimeOfDay::Sunset;
    } else {
        r.time = weightedPick<TimeOfDay>(rng,
            {{TimeOfDay::Day, 34}, {TimeOfDay::Sunset, 32}, {TimeOfDay::Dawn, 16}, {TimeOfDay::Night, 18}});
    }
    if (r.landscape == Landscape::Space)
        r.time = TimeOfDay::Night;

    // The argument of value_or() is evaluated either way, so this draw is spent even when the
    // prompt names the weather.
    r.weather = traits.weather.value_or(
        weightedPick<Weather>(rng, {{Weather::Clear, 45}, {Weather::Cloudy, 40}, {Weather::Fog, 15}}));
    // Snowy land now and then comes with falling snow.
    if (!traits.weather && traits.wintry && rng.chance(0.25))
        r.weather = Weather::Snow;
    if (r.landscape == Landscape::Space)
        r.weather = Weather::Clear;
    // Waits for the final weather, since falling snow whitens the land even if the prompt did not
    // call it wintry.
    r.wintry = r.landscape != Landscape::Space && (traits.wintry || r.weather == Weather::Snow);

    // Later palette steps write over earlier ones: hour, space, snow, sand, treatment, then the
    // prompt's colours. Moving one changes which of them wins.
    applyTimePalette(r, rng);
    if (r.landscape == Landscape::Space)
        applySpacePalette(r, rng);
    if (r.wintry) {
        r.ground = mix(r.ground, QColor(0xeef3fa), r.time == TimeOfDay::Night ? 0.35 : 0.8);
        r.landNear = mix(r.landNear, QColor(0xdfe7f2), r.time == TimeOfDay::Night ? 0.25 : 0.55);
    }
    if (r.landscape == Landscape::Desert) {
        // Sand keeps its own colours, lit by the hour.
        static const QRgb sand[4][3] = {
            {0xe8b98a, 0xd39a6e, 0xe9c7a5}, // dawn: ground, near, far
            {0xe6bf7e, 0xd19a55, 0xeed3a0}, // day
            {0xe39a55, 0xc0713a, 0xe8b27a}, // sunset
            {0x5a4a6e, 0x3b3152, 0x6f6288}, // night
        };
        // The index has to follow the row order of the sand table. The plain assignments after it
        // also drop any snow mixed in above.
        const int hour = r.time == TimeOfDay::Dawn ? 0
            : r.time == TimeOfDay::Day             ? 1
            : r.time == TimeOfDay::Sunset          ? 2
                                                   : 3;
        r.ground = QColor(sand[hour][0]);
        r.landNear = QColor(sand[hour][1]);
        r.landFar = QColor(sand[hour][2]);
    }
    applyTreatmentPalette(r);

    // Small colours for flowers, lit windows and the like: the prompt's first, then the palette's own.
    for (QRgb rgb : {0xff5a6eU, 0xffd34dU, 0xf7f7ffU, 0xb070ffU, 0xff8c42U})
        r.blossoms.append(QColor(rgb));
    applyPromptColours(r, traits.colours);

    // The seed moves every hue a little and the lighting a little, so two seeds never look alike.
    const double hueShift = rng.range(-14, 14);
    const double satScale = rng.range(0.88, 1.15);
    // One shift for the whole palette keeps the distances between hues, so colours that went
    // together still do.
    everyColour(r, [&](const QColor &c) { return scaleSaturation(shiftHue(c, hueShift), satScale); });

    if (traits.vivid)
        everyColour(r, [](const QColor &c) { return scaleSaturation(c, 1.35); });
    if (traits.muted)
        everyColour(r, [](const QColor &c) { return mix(scaleSaturation(c, 0.6), QColor(0xf2ece4), 0.18); });
    if (traits.bright)
        everyColour(r, [](const QColor &c) { return scaleLightness(c, 1.12); });
    r.dark = traits.dark;
    r.autumn = traits.autumn;
    if (r.autumn) {
        // Inserted after the hue shift and the brighter moods, so only the darkening below still
        // touches the leaves. With two prompt blossoms, each leaf goes in at index 2 and pushes
        // the previous one on, so the last listed ends up at 2 and the others at 3 and 4.
        for (QRgb leaf : {0xd9541eU, 0xf0a830U, 0xb8321fU})
            r.blossoms.insert(r.promptBlossoms, QColor(leaf));
    }
    if (traits.dark)
        everyColour(r, [](const QColor &c) { return scaleLightness(c, 0.72); });

    for (Motif m : traits.motifs)
        r.motifs.append(m);
    r.portrait = traits.portrait;
    // Zero is treated as no number given. It becomes 2 to 4 below only when boats are named and
    // there are no subjects; otherwise it is passed on.
    r.boats = traits.boats;
    r.windmills = traits.windmills;
    r.balloons = traits.balloons;
    // Boats that are the whole subject sail near enough to be seen.
    if (traits.motifs.contains(Motif::Boats) && r.boats == 0 && traits.subjects.isEmpty())
        r.boats = rng.integer(2, 4);
    r.subjects = traits.subjects;
    r.place = traits.place;
    // Indoors the seed adds nothing to the view through the window but the sky's own.
    if (r.place.indoors() || r.place.setting == Place::Setting::Wall)
        r.motifs.removeAll(Motif::LoneTree);
    for (PromptTraits::Subject &s : r.subjects) {
        if (s.count == 0)
            s.count = rng.integer(2, 4);
    }
    // What the prompt names is the picture: the seed adds no things of its own to compete with it.
    const bool named = !r.subjects.isEmpty() || !traits.motifs.isEmpty();
    auto maybeAdd = [&](Motif m, double probability) {
        // The draw comes before the test for things, so a thing refused because the prompt names
        // something still spends its number and later draws keep their place. Moon, aurora, planet
        // and waves are exempt, as part of sky or sea. A motif already present is skipped without
        // a draw.
        const bool thing = m != Motif::Moon && m != Motif::Aurora && m != Motif::Planet && m != Motif::Waves;
        if (!r.motifs.contains(m) && rng.chance(probability) && !(thing && named))
            r.motifs.append(m);
    };
    if (r.landscape != Landscape::Space) {
        if (r.time == TimeOfDay::Night)
            maybeAdd(Motif::Moon, 0.75);
        if (r.time != TimeOfDay::Night && r.weather != Weather::Rain)
            maybeAdd(Motif::Birds, 0.3);
        if (r.time == TimeOfDay::Night && (r.wintry || r.landscape == Landscape::Mountains))
            maybeAdd(Motif::Aurora, 0.3);
        if (r.landscape == Landscape::Meadow)
            maybeAdd(Motif::LoneTree, 0.35);
        if (r.landscape == Landscape::Mountains || r.landscape == Landscape::Lake)
            maybeAdd(Motif::Castle, 0.08);
        if (r.landscape == Landscape::Desert)
            maybeAdd(Motif::Pyramids, 0.3);
        if (r.landscape == Landscape::Sea || r.landscape == Landscape::Lake)
            maybeAdd(Motif::Boats, 0.25);
        if (r.landscape == Landscape::Sea && r.weather == Weather::Rain)
            maybeAdd(Motif::Waves, 0.7);
    } else {
        maybeAdd(Motif::Planet, 0.7);
    }

    // The horizon is measured from the top, so tall pictures get a lower one and wide ones a
    // slightly higher one: a lake's 0.5 to 0.57 becomes 0.56 to 0.63 in a tall format and 0.47 to
    // 0.54 in a wide one.
    const double portraitBias = job.height > job.width ? 0.06 : (job.width > job.height ? -0.03 : 0.0);
    switch (r.landscape) {
    case Landscape::Sea:
        r.horizon = rng.range(0.54, 0.62);
        break;
    case Landscape::Lake:
        r.horizon = rng.range(0.5, 0.57);
        break;
    case Landscape::City:
        r.horizon = rng.range(0.72, 0.8);
        break;
    case Landscape::Space:
        r.horizon = 1.0;
        break;
    default:
        r.horizon = rng.range(0.58, 0.68);
        break;
    }
    r.horizon = std::min(1.0, r.horizon + portraitBias);

    r.sun.setX(rng.range(0.2, 0.8));
    switch (r.time) {
    case TimeOfDay::Sunset:
    case TimeOfDay::Dawn:
        // Needs the finished horizon, so that the low sun's centre sits just above it: with 0.6 it
        // lies between 0.44 and 0.56.
        r.sun.setY(r.horizon - rng.range(0.04, 0.16));
        r.sunRadius = rng.range(0.06, 0.1);
        break;
    case TimeOfDay::Day:
        r.sun.setY(rng.range(0.1, 0.3));
        r.sunRadius = rng.range(0.035, 0.055);
        break;
    case TimeOfDay::Night:
        r.sun.setY(rng.range(0.1, 0.32));
        r.sunRadius = rng.range(0.04, 0.07);
        break;
    }
    // A thing in front of the moon: a large moon behind it.
    if (r.place.relation == Place::Relation::InFront && traits.motifs.contains(Motif::Moon)) {
        // Replaces the position and radius set above, and only for a moon the prompt named, not
        // one added by chance. The radius is about three times the largest one a night gives.
        r.sun = QPointF(rng.range(0.42, 0.58), rng.range(0.34, 0.4));
        r.sunRadius = rng.range(0.2, 0.24);
    }
    // Has to follow the motif choices, as a moon added by chance counts as well. In rain or snow
    // it stays in view three times in ten.
    r.sunVisible = r.time != TimeOfDay::Night || r.motifs.contains(Motif::Moon);
    if (r.weather == Weather::Rain || r.weather == Weather::Snow)
        r.sunVisible = r.sunVisible && rng.chance(0.3);

    switch (r.weather) {
    case Weather::Clear:
        r.cloudiness = rng.range(0.0, 0.12);
        break;
    case Weather::Cloudy:
        r.cloudiness = rng.range(0.35, 0.7);
        break;
    case Weather::Fog:
        r.cloudiness = rng.range(0.15, 0.4);
        break;
    case Weather::Rain:
    case Weather::Snow:
        r.cloudiness = rng.range(0.7, 1.0);
        break;
    }

    // Ten steps or fewer give 0 and 150 or more give 1; 45 steps give 35 / 140 = 0.25.
    r.detail = std::clamp((job.steps - 10) / 140.0, 0.0, 1.0);
    // Guidance 7 is neutral; lower guidance washes out, higher guidance sharpens colour and tone.
    r.contrast = std::clamp(1.0 + (job.cfgScale - 7.0) * 0.035, 0.7, 1.5);
    // Saturation moves faster than contrast: at guidance 12 it is 1.225 against 1.175. The upper
    // limits take hold a little above 20 for saturation and 21 for contrast.
    r.saturation = std::clamp(1.0 + (job.cfgScale - 7.0) * 0.045, 0.55, 1.6);
    // Film grain belongs to the photographic looks; ancestral samplers leave a little noise on any
    // look but the flat ones, where it would only muddy clean colour.
    const bool ancestral = job.sampler.contains(QLatin1String("ancestral"));
    const bool photographic = r.treatment == Treatment::Photographic || r.treatment == Treatment::Cinematic;
    const bool flat = r.treatment == Treatment::PixelArt || r.treatment == Treatment::LowPoly
        || r.treatment == Treatment::StainedGlass || r.treatment == Treatment::PopArt
        || r.treatment == Treatment::Mosaic;
    // Photographic looks get 0.012, or 0.032 with an ancestral sampler; other looks that are not
    // flat get 0.02 with one and otherwise none.
    r.grain = flat ? 0.0 : (photographic ? 0.012 : 0.0) + (ancestral ? 0.02 : 0.0);
    return r;
}
