/*
 * Turns the text fields of a form into a typed request, one field after another, and stops at the
 * first that fails with a sentence for the client. Numbers must match a strict pattern before they
 * are converted and compared with their range. The starting image comes last and is decoded only
 * once its size has been accepted.
 */
#include "generation/GenerationRequest.h"

#include "generation/Engines.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <cmath>

namespace {

// A whole number from 0 to the largest signed 64-bit value, written as the client writes numbers:
// plain digits, no sign, spaces or leading zeros.
std::optional<qint64> strictInteger(const QString &text)
{
    // Nineteen digits can still exceed the type: 9999999999999999999 matches, but toLongLong then
    // reports failure through ok and nothing is returned.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("0|[1-9][0-9]{0,18}")));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> strictNumber(const QString &text)
{
    // Up to six digits on either side of the point: "7.5" passes, while ".5", "7.", "1e3" and
    // "nan" do not, so the range check that follows sees ordinary numbers.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("(0|[1-9][0-9]{0,5})(\\.[0-9]{1,6})?")));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return text.toDouble();
}

const QString noStyleMarker = QStringLiteral("No Style");

QString missing(const QString &field)
{
    return QStringLiteral("The field %1 is missing.").arg(field);
}

} // namespace

std::variant<GenerationRequest, QString> GenerationRequest::fromForm(const FormFields &form)
{
    GenerationRequest request;
    // Tells an absent field from an empty one: absent gives the "missing" sentence, empty goes on
    // to the field's own check.
    auto field = [&](const char *name) -> std::optional<QString> {
        const auto it = form.texts.constFind(QLatin1String(name));
        if (it == form.texts.constEnd())
            return std::nullopt;
        return *it;
    };

    const auto prompt = field("prompt");
    if (!prompt)
        return missing(QStringLiteral("prompt"));
    // Painted, forwarded and echoed without the marker.
    request.prompt = withoutNoStyleMarker(prompt->trimmed());
    // Measured after trimming and removing the marker, in UTF-16 units: 2000 characters followed
    // by " No Style" still pass.
    if (request.prompt.isEmpty() || request.prompt.size() > maxPromptLength)
        return QStringLiteral("The prompt must have between 1 and %1 characters.").arg(maxPromptLength);

    const auto engine = field("engine");
    if (!engine)
        return missing(QStringLiteral("engine"));
    const Engines::Engine *known = Engines::find(engine->trimmed());
    // An unknown engine and a known but unavailable one get different sentences; both list the
    // engines that can be chosen.
    if (!known) {
        return QStringLiteral("The engine must be one of %1.")
            .arg(Engines::availableIds().join(QStringLiteral(", ")));
    }
    if (!known->available) {
        return QStringLiteral("The engine %1 is not available yet; choose one of %2.")
            .arg(known->displayName, Engines::availableIds().join(QStringLiteral(", ")));
    }
    request.engine = known->id;

    const auto sampler = field("sampler");
    if (!sampler)
        return missing(QStringLiteral("sampler"));
    if (!Engines::samplers().contains(sampler->trimmed()))
        return QStringLiteral("The sampler must be one of %1.")
            .arg(Engines::samplers().join(QStringLiteral(", ")));
    request.sampler = sampler->trimmed();

    struct IntegerField
    {
        const char *name;
        int *target;
        qint64 low;
        qint64 high;
        qint64 multiple;
        const char *rule;
    };
    // Each row points into the request, so one loop checks and fills all four fields.
    const IntegerField integers[] = {
        {"steps", &request.steps, 10, 150, 1, "The steps must be a whole number from 10 to 150."},
        {"samples", &request.samples, 1, 8, 1, "The samples must be a whole number from 1 to 8."},
        {"width", &request.width, 64, 1024, 64, "The width must be a multiple of 64 from 64 to 1024."},
        {"height", &request.height, 64, 1024, 64, "The height must be a multiple of 64 from 64 to 1024."},
    };
    for (const IntegerField &f : integers) {
        const auto text = field(f.name);
        if (!text)
            return missing(QLatin1String(f.name));
        const auto value = strictInteger(*text);
        // Compared as a 64-bit value before it is narrowed to int. A width of 100 lies in the
        // range but leaves 36 when divided by 64, so it is refused; 128 passes.
        if (!value || *value < f.low || *value > f.high || *value % f.multiple != 0)
            return QLatin1String(f.rule);
        *f.target = int(*value);
    }

    const auto cfg = field("cfg_scale");
    if (!cfg)
        return missing(QStringLiteral("cfg_scale"));
    // Numbers are not trimmed, unlike engine and sampler: " 7" is refused.
    const auto cfgValue = strictNumber(*cfg);
    if (!cfgValue || *cfgValue < 0.0 || *cfgValue > 20.0)
        return QStringLiteral("The cfg_scale must be a number from 0 to 20.");
    request.cfgScale = *cfgValue;

    const auto seed = field("seed");
    if (!seed)
        return missing(QStringLiteral("seed"));
    const auto seedValue = strictInteger(*seed);
    // The application treats every seed below 1 as "pick one", and diffusion servers read -1 so.
    if (!seedValue)
        return QStringLiteral("The seed must be a whole number from 0 to 9223372036854775807 "
                              "(0 lets the server pick one).");
    request.seed = *seedValue;

    if (form.image) {
        // Declared before the buffer and the reader, which point to it and must be destroyed
        // first.
        QByteArray bytes = *form.image;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Gives the dimensions without decoding the pixels, so a small file that declares a huge
        // picture is refused before memory is spent on it.
        const QSize size = reader.size();
        if (!reader.canRead() || !size.isValid())
            return QStringLiteral(
                "The imagePrompt is not a picture this server can read (send a JPEG or PNG).");
        // Multiplied in 64 bits, since 65536 * 65536 would overflow an int.
        if (qint64(size.width()) * size.height() > maxStartImagePixels)
            return QStringLiteral("The imagePrompt is too large: at most %1 pixels are accepted.")
                .arg(maxStartImagePixels);
        // Decoding can still fail after a good header, for example on a truncated file, hence the
        // second check.
        request.startImage = reader.read();
        if (request.startImage.isNull())
            return QStringLiteral(
                "The imagePrompt is not a picture this server can read (send a JPEG or PNG).");
    }
    return request;
}

QString GenerationRequest::cfgScaleText() const
{
    // Eight significant digits cover every accepted value, which has at most two before the point
    // and six after: 12.345678 is kept whole.
    return QString::number(cfgScale, 'g', 8);
}

QString GenerationRequest::withoutNoStyleMarker(const QString &prompt)
{
    QString rest = prompt;
    // Takes one marker off per round: "a cat No Style No Style" becomes "a cat No Style", then "a
    // cat". When nothing would remain the loop stops before assigning, so "No Style" alone
    // survives. The comparison is case-sensitive.
    for (;;) {
        const QString end = rest.trimmed();
        if (!end.endsWith(noStyleMarker))
            break;
        const QString before = end.chopped(noStyleMarker.size()).trimmed();
        if (before.isEmpty())
            break;
        rest = before;
    }
    return rest;
}
