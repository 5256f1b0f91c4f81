/*
 * Builds one picture from back to front on a single shared Canvas, so a later step covers an
 * earlier one and the order of steps decides what stands in front. Sky comes first, then far
 * mountains, whatever rises on the horizon, the ground, the things on it, and last the subjects
 * and the weather. A room without a view, space, a room with a view and a window motif each return
 * early with an ending of their own. Names are added only where the thing is painted, so a motif
 * the landscape rules out goes unreported.
 */
#include "paint/ScenePainter.h"

#include "paint/Canvas.h"
#include "paint/CityPainter.h"
#include "paint/ForestPainter.h"
#include "paint/MotifPainter.h"
#include "paint/RoomPainter.h"
#include "paint/SkyPainter.h"
#include "paint/SubjectPainter.h"
#include "paint/TerrainPainter.h"
#include "paint/WeatherPainter.h"

#include <algorithm>

// The list is only appended to, so entries the caller left in it stay in front. Things that come
// in numbers are entered once per piece: QStringList(n, name) repeats the name, so three balloons
// give three equal entries.
QImage ScenePainter::paint(const SceneRecipe &recipe, int width, int height, Rng &rng, QStringList &drawn)
{
    QImage image(width, height, QImage::Format_RGB32);
    // QImage leaves its pixels uninitialised when built from a size, so the fill gives each one a
    // defined colour before the layers go on.
    image.fill(recipe.skyHorizon);
    Canvas canvas(image, recipe);
    // Each layer draws from its own stream, so a change in one layer leaves the others alone.
    Rng skyRng = rng.fork(1);
    Rng landRng = rng.fork(2);
    // The motifs and the room draw from this one stream in turn, so an extra draw for one of them
    // moves those painted after it, while land, weather and subjects stay put.
    Rng propRng = rng.fork(3);
    Rng weatherRng = rng.fork(4);
    Rng subjectRng = rng.fork(5);

    // A near setting with no window hides the open scene altogether.
    const bool near = recipe.place.setting != Place::Setting::Outdoors;
    if (near && !RoomPainter::showsOutdoors(canvas)) {
        RoomPainter room(canvas);
        const Stand stand = room.paint(propRng);
        drawn += SubjectPainter(canvas, stand).paint(subjectRng);
        // Of the settings without a view, only a wall gets the weather, laid over the subjects.
        if (recipe.place.setting == Place::Setting::Wall)
            WeatherPainter(canvas).paint(weatherRng);
        return image;
    }

    SkyPainter(canvas).paint(skyRng);
    // The moon also needs sunVisible, because the recipe can keep it among its motifs and yet hide
    // it in rain or snow.
    for (Motif sky : {Motif::Moon, Motif::Aurora}) {
        if (recipe.motifs.contains(sky) && (sky != Motif::Moon || recipe.sunVisible))
            drawn.append(sky == Motif::Moon ? QStringLiteral("moon") : QStringLiteral("aurora"));
    }
    MotifPainter motifs(canvas);
    // Space ends here, without terrain or weather. Its planet is given the full picture height,
    // where other landscapes pass the horizon.
    if (recipe.landscape == Landscape::Space) {
        if (recipe.motifs.contains(Motif::Planet)) {
            motifs.planet(propRng, canvas.h);
            drawn.append(QStringLiteral("planet"));
        }
        if (recipe.motifs.contains(Motif::Balloons))
            drawn
                += QStringList(motifs.balloons(propRng, recipe.balloons), QStringLiteral("hot-air balloon"));
        drawn += SubjectPainter(canvas).paint(subjectRng);
        return image;
    }

    if (recipe.motifs.contains(Motif::Planet)) {
        motifs.planet(propRng, canvas.horizonY);
        drawn.append(QStringLiteral("planet"));
    }

    TerrainPainter terrain(canvas);
    ForestPainter forest(canvas);
    const Landscape land = recipe.landscape;
    const bool synthwave = recipe.treatment == Treatment::Synthwave;
    const bool castle = recipe.motifs.contains(Motif::Castle);
    const bool waterfall = recipe.motifs.contains(Motif::Waterfall)
        && (land == Landscape::Lake || land == Landscape::Mountains || land == Landscape::Forest);
    const double horizon = canvas.horizonY;

    // Far: mountains behind everything else.
    const bool mountainsFill
        = land == Landscape::Mountains && !castle && !waterfall && !recipe.treeLine && !synthwave;
    // mountainsFill holds for a mountain landscape with no castle, fall, tree line or synthwave
    // grid. The same flag later keeps hills and forest from being painted over the range.
    if (land == Landscape::Mountains || recipe.backdropMountains || (synthwave && land != Landscape::City))
        terrain.mountains(landRng, horizon, mountainsFill);

    // On the horizon: the trees of a lake's far shore stand behind what is built there.
    const bool shoreTrees = land == Landscape::Lake && recipe.treeLine && !synthwave;
    if (shoreTrees && !waterfall)
        forest.treeLine(landRng, horizon);
    if (land == Landscape::City)
        CityPainter(canvas).paint(landRng);
    if (recipe.motifs.contains(Motif::Pyramids) && land == Landscape::Desert) {
        motifs.pyramids(propRng, horizon);
        drawn.append(QStringLiteral("pyramids"));
    }
    // A castle with a waterfall stands on the cliff above the fall.
    const QPointF cliffTop = waterfall ? motifs.waterfall(propRng, horizon) : QPointF();
    if (waterfall)
        drawn.append(QStringLiteral("waterfall"));
    if (castle) {
        drawn.append(QStringLiteral("castle"));
        const QPointF foot = waterfall
            ? cliffTop
            : QPointF(propRng.range(0.25, 0.75) * canvas.w, horizon + canvas.h * 0.015);
        // For a picture 1000 high this asks for 200 to 280, or 140 to 196 on the cliff top.
        motifs.castle(propRng, foot, canvas.h * propRng.range(0.2, 0.28) * (waterfall ? 0.7 : 1.0));
    }
    // Trees at the foot of the cliffs hide where they meet the water.
    if (shoreTrees && waterfall)
        forest.treeLine(landRng, horizon);

    // Near: the ground itself.
    if (synthwave && land != Landscape::Sea) {
        // The grid takes the place of the whole switch, so a synthwave lake gets no water or boats
        // and a meadow no hills or flowers; the sea keeps its own branch.
        terrain.gridFloor();
    } else {
        switch (land) {
        case Landscape::Sea:
            // Boats go on after the water so it does not cover them, and rolling waves after the
            // boats so they can pass in front.
            terrain.sea(landRng);
            if (recipe.motifs.contains(Motif::Boats))
                drawn += QStringList(motifs.boats(propRng, horizon, recipe.boats), QStringLiteral("boat"));
            if (recipe.motifs.contains(Motif::Waves))
                terrain.rollingWaves(landRng);
            break;
        case Landscape::Lake:
            terrain.lake(landRng);
            if (recipe.motifs.contains(Motif::Boats))
                drawn += QStringList(motifs.boats(propRng, horizon, recipe.boats), QStringLiteral("boat"));
            break;
        case Landscape::Forest:
            forest.forest(landRng);
            break;
        case Landscape::Desert:
            terrain.dunes(landRng);
            break;
        case Landscape::Meadow:
            terrain.hills(landRng, 3);
            if (recipe.treeLine)
                forest.treeLine(landRng, horizon + canvas.h * 0.04);
            terrain.flowers(landRng);
            break;
        case Landscape::Mountains:
            if (!mountainsFill) {
                if (recipe.treeLine)
                    forest.forest(landRng);
                else
                    terrain.hills(landRng, 2);
            }
            break;
        case Landscape::City:
        case Landscape::Space:
            break;
        }
    }

    // On the land: a pool of water.
    if (recipe.motifs.contains(Motif::Pool) && land != Landscape::Sea && land != Landscape::Lake
        && land != Landscape::City && !synthwave) {
        motifs.pool(propRng, horizon);
        drawn.append(QStringLiteral("pool"));
    }

    // In front.
    const bool water = land == Landscape::Sea || land == Landscape::Lake;
    const bool headland = water && recipe.motifs.contains(Motif::Cliff);
    const QPointF headlandTop = headland ? motifs.cliff(propRng, horizon) : QPointF();
    if (headland)
        drawn.append(QStringLiteral("cliff"));
    if (recipe.motifs.contains(Motif::Lighthouse) && water) {
        // The side is drawn even when the headland decides the place. Without one, the foot stands
        // 22% of the height below the horizon: at height 1000 with the horizon at 550, that is
        // 770.
        const bool left = propRng.chance(0.5);
        if (headland)
            motifs.lighthouse(propRng, headlandTop, canvas.h * 0.42);
        else
            motifs.lighthouse(propRng, QPointF((left ? 0.18 : 0.82) * canvas.w, horizon + canvas.h * 0.22),
                canvas.h * 0.42);
        drawn.append(QStringLiteral("lighthouse"));
    }
    if (recipe.motifs.contains(Motif::LoneTree) && land != Landscape::City && land != Landscape::Sea
        && !synthwave) {
        const double x = propRng.chance(0.5) ? propRng.range(0.18, 0.35) : propRng.range(0.65, 0.82);
        motifs.loneTree(propRng, QPointF(x * canvas.w, canvas.h * propRng.range(0.8, 0.88)), canvas.h * 0.55);
        drawn.append(QStringLiteral("tree"));
    }
    // Windmills stand on open land, on the far shore of water; more of them stand further away.
    if (recipe.motifs.contains(Motif::Windmill) && land != Landscape::City && land != Landscape::Space) {
        const int count = recipe.windmills;
        // Two mills are drawn at 0.7 of full size and three at 0.55; from four on, the floor of
        // 0.45 holds.
        const double scale = count == 1 ? 1.0 : std::max(0.45, 1.0 - 0.15 * count);
        const bool rightFirst = propRng.chance(0.5);
        for (int i = 0; i < count; ++i) {
            // Several mills spread from 14% to 86% of the width: three stand at 0.14, 0.5 and
            // 0.86. A single one needs its own case, as count - 1 would divide by zero. The jitter
            // shrinks with the count, to 0.02 either way for three, so neighbours keep their
            // order.
            const double slot = count == 1 ? (rightFirst ? 0.7 : 0.3) : 0.14 + 0.72 * i / (count - 1);
            const double x = slot + propRng.range(-0.06, 0.06) / count;
            if (water) {
                motifs.windmill(
                    propRng, QPointF(x * canvas.w, horizon + canvas.h * 0.01), canvas.h * 0.3 * scale);
            } else {
                motifs.windmill(propRng, QPointF(x * canvas.w, canvas.h * propRng.range(0.74, 0.8)),
                    canvas.h * 0.5 * scale);
            }
            drawn.append(QStringLiteral("windmill"));
        }
    }
    if (recipe.motifs.contains(Motif::Balloons))
        drawn += QStringList(motifs.balloons(propRng, recipe.balloons), QStringLiteral("hot-air balloon"));
    if (recipe.motifs.contains(Motif::Birds)) {
        motifs.birds(propRng);
        drawn.append(QStringLiteral("birds"));
    }

    // Indoors, the open scene shows through the window; the things named stand in the room.
    if (near) {
        // Weather goes on before the room, so the walls cover it and it shows only through the
        // window.
        WeatherPainter(canvas).paint(weatherRng);
        RoomPainter room(canvas);
        const Stand stand = room.paint(propRng);
        drawn += SubjectPainter(canvas, stand).paint(subjectRng);
        // The table is laid over the subjects at the stand the room chose for them, so this has to
        // follow SubjectPainter.
        if (recipe.place.relation == Place::Relation::Under
            && (recipe.place.setting == Place::Setting::Table || recipe.place.setting == Place::Setting::Counter))
            room.tableOver(stand);
        return image;
    }
    // Seen through a window, the weather stays outside and the things named sit on the sill.
    if (recipe.motifs.contains(Motif::Window)) {
        WeatherPainter(canvas).paint(weatherRng);
        const double sill = motifs.window(propRng);
        drawn.append(QStringLiteral("window"));
        drawn += SubjectPainter(canvas, sill).paint(subjectRng);
        return image;
    }
    // Outdoors the weather comes last, so that it falls in front of the subjects too.
    drawn += SubjectPainter(canvas).paint(subjectRng);
    WeatherPainter(canvas).paint(weatherRng);
    return image;
}
