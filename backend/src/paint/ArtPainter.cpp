/*
 * Paints the picture for one job in a fixed chain of steps. Prompt, look and seed are reduced to
 * traits and a random stream, from which a recipe is composed; the scene is painted from it,
 * blended with the starting image if there is one, and then filtered, softened, adjusted and
 * grained. Each step changes the same image in place, so their order is part of the result.
 */
#include "paint/ArtPainter.h"

#include "paint/ColourMath.h"
#include "paint/ImageOps.h"
#include "paint/PromptTraits.h"
#include "paint/Rng.h"
#include "paint/ScenePainter.h"
#include "paint/SceneRecipe.h"
#include "paint/TreatmentFilter.h"

#include <QPainter>
#include <algorithm>

namespace {

// The starting image, cropped to fill the frame, carries the composition; the scene's palette is
// laid over its tones so that the prompt still shows.
void blendStartImage(QImage &scene, const QImage &start, const SceneRecipe &recipe)
{
    // Scaling covers the frame and the overhang is cut off evenly: a 1000 x 500 start for a 512 x
    // 512 scene becomes 1024 x 512 and loses 256 columns on each side.
    const QSize size = scene.size();
    QImage base = start.convertToFormat(QImage::Format_RGB32)
                      .scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    base = base.copy((base.width() - size.width()) / 2, (base.height() - size.height()) / 2, size.width(),
                   size.height())
               .convertToFormat(QImage::Format_RGB32);
    const QColor stops[] = {ColourMath::scaleLightness(recipe.landNear, 0.8), recipe.skyMiddle,
        recipe.skyHorizon, recipe.sunColour};
    // Maps each brightness to a colour along the four stops, darkest first. Brightness 128 gives t
    // = 1.51, about halfway between stops 1 and 2. At 255 t is 3, and the cap at 2 keeps stops[k +
    // 1] inside the array.
    QRgb ramp[256];
    for (int i = 0; i < 256; ++i) {
        const double t = i / 255.0 * 3.0;
        const int k = std::min(2, int(t));
        ramp[i] = ColourMath::mix(stops[k], stops[k + 1], t - k).rgb();
    }
    for (int y = 0; y < size.height(); ++y) {
        // Rows are read as QRgb, so the scene must have 32 bits per pixel, as base has after its
        // conversion.
        auto *out = reinterpret_cast<QRgb *>(scene.scanLine(y));
        const auto *in = reinterpret_cast<const QRgb *>(base.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // The weights add up to 256, so the shift by 8 brings white to exactly 255 and the
            // index stays within the ramp.
            const int l = (qRed(in[x]) * 54 + qGreen(in[x]) * 183 + qBlue(in[x]) * 19) >> 8;
            // The blend weights 154, 64 and 38 also add up to 256: channel values 200, 100 and 50
            // give 39100 >> 8 = 152, with no clamping needed.
            const QRgb m = ramp[l];
            // 60 % the starting image, 25 % its tones in the scene's palette, 15 % the scene.
            out[x] = qRgb((qRed(in[x]) * 154 + qRed(m) * 64 + qRed(out[x]) * 38) >> 8,
                (qGreen(in[x]) * 154 + qGreen(m) * 64 + qGreen(out[x]) * 38) >> 8,
                (qBlue(in[x]) * 154 + qBlue(m) * 64 + qBlue(out[x]) * 38) >> 8);
        }
    }
}

} // namespace

QImage ArtPainter::paint(const PaintJob &job)
{
    const PromptTraits traits = PromptTraits::fromPrompt(job.prompt, job.look);
    const QString wholeText = job.look.isEmpty() ? job.prompt : job.prompt + QStringLiteral(", ") + job.look;
    // The look is part of the hashed text, so changing it changes the random choices even with the
    // same seed.
    Rng rng(Rng::mix(Rng::hash(wholeText.toUtf8()), quint64(job.seed)));
    const SceneRecipe recipe = SceneRecipe::compose(traits, job, rng);

    // Scene, effects and grain each get a fork with its own fixed number. Keep these numbers, as
    // the same job must give the same pixels.
    Rng sceneRng = rng.fork(11);
    QStringList drawn;
    QImage image = ScenePainter::paint(recipe, job.width, job.height, sceneRng, drawn);
    // Blended before the effects, so that they cover the starting image too.
    if (!job.startImage.isNull())
        blendStartImage(image, job.startImage, recipe);

    Rng effectRng = rng.fork(12);
    TreatmentFilter(recipe, effectRng).apply(image);

    // Few steps leave a picture soft, as an under-sampled diffusion would.
    const double unit = std::min(job.width, job.height) / 512.0;
    // The radius grows with the shorter side: 1024 pixels give int(2.4) = 2, while 256 give
    // int(0.6) = 0, which is raised to 1.
    if (recipe.detail < 0.12)
        ImageOps::boxBlur(image, std::max(1, int(1.2 * unit)));
    // Noir takes the recipe's contrast but not its saturation.
    if (recipe.treatment != Treatment::Noir)
        ImageOps::adjust(image, recipe.contrast, recipe.saturation);
    else
        ImageOps::adjust(image, recipe.contrast, 1.0);
    // Grain comes last, so that neither the blur nor the contrast step alters it.
    Rng grainRng = rng.fork(13);
    ImageOps::grain(image, grainRng, recipe.grain);
    image.setText(QStringLiteral("subjects"), drawn.join(u','));
    return image;
}
