/*
 * Paints one picture per seed on Qt's thread pool, encodes each to PNG with its parameters as
 * text, and returns them all or a single failure message. make() adapts a queued job to
 * generate(), with callbacks that report progress and read the job's stop request. The calling
 * thread blocks until the seeds are done, so the painting lambda can use its locals by reference.
 */
#include "generation/LocalGenerator.h"

#include "generation/GenerationJob.h"
#include "paint/ArtPainter.h"
#include "paint/PngEncoder.h"

#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <atomic>

GenerationOutcome LocalGenerator::generate(const GenerationRequest &request, const QList<qint64> &seeds,
    const std::function<void(int done)> &pictureDone, const std::function<bool()> &stop,
    const StyleLooks &looks)
{
    // Painting threads raise this concurrently; being atomic, each increment yields a different
    // count.
    std::atomic<int> done = 0;
    const StyleLooks::Split text = looks.split(request.prompt);
    auto paintOne = [&, count = seeds.size()](qint64 seed) {
        // A seed reached after the stop returns an empty picture; one already being painted is
        // finished first.
        if (stop && stop())
            return GeneratedPicture {};
        PaintJob job;
        job.prompt = text.names;
        job.look = text.look;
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
        GeneratedPicture picture {PngEncoder::encode(image, texts), seed};
        if (pictureDone)
            pictureDone(++done);
        return picture;
    };
    // The results keep the order of the seeds, whichever picture finishes first.
    const QList<GeneratedPicture> pictures = QtConcurrent::blockingMapped(seeds, paintOne);
    // Asked before the check for empty pictures, since skipped ones have no PNG and would be
    // reported as an encoding failure.
    if (stop && stop())
        return GenerationOutcome::failure(QStringLiteral("The generation was cancelled."));
    for (const GeneratedPicture &picture : pictures) {
        if (picture.png.isEmpty())
            return GenerationOutcome::failure(
                QStringLiteral("A picture could not be encoded. Please try again."));
    }
    return {pictures, {}};
}

GenerationOutcome LocalGenerator::make(GenerationJob &job)
{
    const int count = int(job.seeds().size());
    // With 4 pictures, done 1 reports 0.25 and picture 2; done 4 reports 1.0 and stays at picture
    // 4.
    return generate(
        job.request(), job.seeds(),
        [&job, count](
            int done) { job.reportProgress(double(done) / count, std::min(done + 1, count), count); },
        [&job] { return job.shouldStop(); }, m_looks);
}
