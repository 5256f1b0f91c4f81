// Figures of the generation core: preparing and encoding a starting photo, writing the upload
// form to its temporary file, decoding large catalogue replies.
//
//     bench_core [--write-sample=PATH] [Google Benchmark flags]
//
// --write-sample writes the photo-like test image as a JPEG to PATH and exits, so that outside
// tools can be timed on the very same picture.

#include "core/api/GenerationUploadForm.h"
#include "core/api/UploadImage.h"
#include "core/model/JsonReader.h"
#include "core/model/ParameterType.h"
#include "core/model/StabilityIdeasFromAPIModel.h"
#include "core/model/StyleDataModel.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>

namespace {

// A 4000 × 3000 picture with what makes photos expensive to scale and compress: smooth
// gradients, soft shapes and per-pixel noise (a flat fill would flatter both).
const QImage &photo()
{
    // Built on the first call and shared by reference afterwards. Benchmarks fetch it before their
    // timed loop, so the cost of building it stays out of the figures.
    static const QImage image = [] {
        const int width = 4000;
        const int height = 3000;
        QImage result(width, height, QImage::Format_RGB32);
        // A fixed start value gives the same noise on every run, which keeps results comparable.
        // The unsigned arithmetic wraps at 32 bits by design of the type.
        quint32 state = 12345;
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
            for (int x = 0; x < width; ++x) {
                state = state * 1664525u + 1013904223u;
                // Six bits give 0 to 63, shifted to the range -32 to 31.
                const int noise = int((state >> 24) & 0x3f) - 32;
                // The wave stays within 60 either way. Red adds it and green subtracts it, so the
                // two channels move against each other.
                const double wave = std::sin(x / 97.0) * std::cos(y / 131.0) * 60.0;
                // The sums can leave the range of a byte, and qRgb keeps only the low eight bits,
                // so an unclamped value would wrap to a wrong colour. At x = 3999 the gradient is
                // 254; with noise 31 and no wave that makes 285, held at 255.
                const int red = qBound(0, x * 255 / width + noise + int(wave), 255);
                const int green = qBound(0, y * 255 / height + noise - int(wave), 255);
                const int blue = qBound(0, (x + y) * 255 / (width + height) + noise / 2 + 40, 255);
                line[x] = qRgb(red, green, blue);
            }
        }
        return result;
    }();
    return image;
}

// The photo as a camera would store it (quality 92).
const QByteArray &photoJpeg()
{
    // Encoded once and kept, so the file benchmark and --write-sample use the same bytes.
    static const QByteArray data = [] {
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        photo().save(&buffer, "JPEG", 92);
        return encoded;
    }();
    return data;
}

// The seed is larger than 32 bits can hold, so the form carries a long number as well as short
// ones.
QVariantMap parameters()
{
    StabilityAiData data;
    data.numberOfImages = 4;
    data.seed = 1234567890123;
    return ParameterType::textWithImage(QStringLiteral("a red fox in the snow, oil painting"), data)
        .parameters();
}

// The index goes into each entry, so no two entries are alike.
QByteArray stylesReply(int count)
{
    QJsonArray array;
    for (int index = 0; index < count; ++index)
        array.append(QJsonObject {{"iconUrl", QStringLiteral("https://cdn.example/styles/%1.png").arg(index)},
            {"name", QStringLiteral("Style %1").arg(index)},
            {"prompt",
                QStringLiteral(", in the manner of style %1, highly detailed, dramatic light").arg(index)}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Numbers are sent as JSON strings here, "768" rather than 768, so the decoder must accept them in
// that form.
QByteArray ideasReply(int count)
{
    QJsonArray array;
    for (int index = 0; index < count; ++index)
        array.append(QJsonObject {{"cfgScale", "7"}, {"height", "768"},
            {"imgSrc", QStringLiteral("https://cdn.example/ideas/%1.jpg").arg(index)},
            {"model", "stable-diffusion-v1-5"},
            {"prompt", QStringLiteral("idea %1: a lighthouse on a cliff at dusk, volumetric fog").arg(index)},
            {"samples", "1"}, {"seed", QString::number(100000 + index)}, {"steps", "30"}, {"width", "512"}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

void BM_PrepareAndEncodePhoto(benchmark::State &state)
{
    const QImage &source = photo();
    for (auto _ : state) {
        const QByteArray jpeg = UploadImage::jpegData(UploadImage::preparedForUpload(source));
        // Keeps the compiler from dropping work whose result is otherwise unused.
        benchmark::DoNotOptimize(jpeg.data());
    }
}
BENCHMARK(BM_PrepareAndEncodePhoto)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The same work from the JPEG file on disk, as an outside tool has to do it.
void BM_DecodePrepareEncodePhotoFile(benchmark::State &state)
{
    const QByteArray &file = photoJpeg();
    for (auto _ : state) {
        // Decoding belongs inside the loop, since an outside tool pays for it too; making the JPEG
        // does not, so it is fetched above.
        const QImage decoded = QImage::fromData(file, "JPEG");
        const QByteArray jpeg = UploadImage::jpegData(UploadImage::preparedForUpload(decoded));
        benchmark::DoNotOptimize(jpeg.data());
    }
}
BENCHMARK(BM_DecodePrepareEncodePhotoFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_WriteUploadFormTemporaryFile(benchmark::State &state)
{
    // Scaling and encoding happen once, before the loop, so the figure covers only creating,
    // writing, sizing and removing the file.
    const auto form = GenerationUploadForm::make(
        parameters(), UploadImage::preparedForUpload(photo()), QDateTime::currentDateTimeUtc());
    if (!form) {
        state.SkipWithError("the photo could not be encoded");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        QString error;
        auto file = GenerationUploadForm::writeTemporaryFile(*form, &error);
        if (!file) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        bytes = file->size();
        // Removed on each pass so that files do not pile up over many iterations. The removal is
        // part of the measured time.
        file->remove();
    }
    state.counters["form_bytes"] = double(bytes);
}
BENCHMARK(BM_WriteUploadFormTemporaryFile)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_DecodeStylesReply(benchmark::State &state)
{
    const QByteArray body = stylesReply(int(state.range(0)));
    for (auto _ : state) {
        const auto styles = JsonReader::decodeDocument<QList<StyleDataModel>>(body);
        // The count is compared with the number of entries built, so a reply that decodes only in
        // part is reported as an error instead of passing for a fast result.
        if (!styles || styles->size() != state.range(0))
            state.SkipWithError("the reply did not decode");
        benchmark::DoNotOptimize(styles);
    }
    // The size of the body, reported beside the time so that the two can be related.
    state.counters["reply_bytes"] = double(body.size());
}
BENCHMARK(BM_DecodeStylesReply)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_DecodeIdeasReply(benchmark::State &state)
{
    // The argument, 1000 as registered below, is the number of entries. The body is built before
    // the loop and decoded anew on each pass.
    const QByteArray body = ideasReply(int(state.range(0)));
    for (auto _ : state) {
        const auto ideas = JsonReader::decodeDocument<QList<StabilityIdeasFromAPIModel>>(body);
        if (!ideas || ideas->size() != state.range(0))
            state.SkipWithError("the reply did not decode");
        benchmark::DoNotOptimize(ideas);
    }
    state.counters["reply_bytes"] = double(body.size());
}
BENCHMARK(BM_DecodeIdeasReply)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // Image plug-ins (JPEG) need an application object; no display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    for (int index = 1; index < argc; ++index) {
        constexpr const char *flag = "--write-sample=";
        // Only the prefix is compared, and the rest of the argument is the path. The flag is
        // handled before Google Benchmark reads the arguments, which would otherwise report it as
        // unknown.
        if (std::strncmp(argv[index], flag, std::strlen(flag)) == 0) {
            QFile file(QString::fromLocal8Bit(argv[index] + std::strlen(flag)));
            if (!file.open(QIODevice::WriteOnly) || file.write(photoJpeg()) != photoJpeg().size())
                return 1;
            return 0;
        }
    }

    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows, so whatever remains is a mistake and ends the run
    // with 1 before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
