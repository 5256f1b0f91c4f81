#include "generation/LocalGenerator.h"

#include "paint/ArtPainter.h"
#include "paint/PngEncoder.h"

#include <QtConcurrent/QtConcurrentMap>

GenerationOutcome LocalGenerator::generate(const GenerationRequest &request, const QList<qint64> &seeds)
{
    auto paintOne = [&request, count = seeds.size()](qint64 seed) {
        PaintJob job;
        job.prompt = request.prompt;
        job.width = request.width;
        job.height = request.height;
        job.steps = request.steps;
        job.cfgScale = request.cfgScale;
        job.seed = seed;
        job.sampler = request.sampler;
        job.engine = request.engine;
        job.startImage = request.startImage;
        const QImage image = ArtPainter::paint(job);
        // The parameters travel inside the file, so a saved picture can be made again.
        const PngEncoder::Texts texts = {
            {QStringLiteral("prompt"), request.prompt},
            {QStringLiteral("engine"), request.engine},
            {QStringLiteral("sampler"), request.sampler},
            {QStringLiteral("steps"), QString::number(request.steps)},
            {QStringLiteral("cfg_scale"), request.cfgScaleText()},
            {QStringLiteral("seed"), QString::number(seed)},
            {QStringLiteral("width"), QString::number(request.width)},
            {QStringLiteral("height"), QString::number(request.height)},
            {QStringLiteral("samples"), QString::number(count)},
            {QStringLiteral("subjects"), image.text(QStringLiteral("subjects"))},
            {QStringLiteral("Software"), QStringLiteral("brisma-backend")},
        };
        return GeneratedPicture {PngEncoder::encode(image, texts), seed};
    };
    const QList<GeneratedPicture> pictures = QtConcurrent::blockingMapped(seeds, paintOne);
    for (const GeneratedPicture &picture : pictures) {
        if (picture.png.isEmpty())
            return GenerationOutcome::failure(
                QStringLiteral("A picture could not be encoded. Please try again."));
    }
    return {pictures, {}};
}
