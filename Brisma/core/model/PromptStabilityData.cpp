/*
 * Turns generation replies, catalogue ideas and property lists into project records, and records
 * back into property lists. The two constructors that take service data delegate to the default
 * one for a fresh identifier, then fill the fields, sending numeric text through parsedInteger()
 * so that a bad number becomes the default instead of an error. Decoding is stricter: one entry of
 * the wrong type rejects the whole record. The identifier and the favourite flag stay out of the
 * property list, so a decoded project does not compare equal to the one encoded.
 */
#include "core/model/PromptStabilityData.h"

#include "core/model/CutOutModel.h"
#include "core/model/PromptComposer.h"
#include "core/model/StabilityIdeasFromAPIModel.h"
#include "platform/PropertyListFields.h"

PromptStabilityData::PromptStabilityData()
    : _id(QUuid::createUuid())
{
}

PromptStabilityData::PromptStabilityData(const QUuid &id)
    : _id(id)
{
}

PromptStabilityData::PromptStabilityData(const CutOutModel &reply)
    : PromptStabilityData()
{
    // A reply without pictures still gives a usable project: defaults, no prompt and an empty
    // picture list.
    if (!reply.images || reply.images->isEmpty())
        return;
    // Only the first picture's parameters are read: all pictures of a reply share them.
    if (const auto &parameters = reply.images->first().data) {
        egine = parameters->engine.value_or(defaultEgine());
        // Numbers arrive as text: "768" gives 768, while "7.5", " 768" or an absent value gives
        // the default.
        height = parsedInteger(parameters->height).value_or(defaultSize);
        width = parsedInteger(parameters->width).value_or(defaultSize);
        cfgScale = parsedInteger(parameters->cfgScale).value_or(defaultCfgScale);
        // A backend that echoes the None style's marker does not put it into the project.
        if (parameters->prompt)
            propmt = PromptComposer::withoutNoneStyleMarker(*parameters->prompt);
        sampler = parameters->sampler.value_or(defaultSampler());
        steps = parsedInteger(parameters->steps).value_or(defaultSteps);
    }
    // Runs even when the first picture brought no parameters, so the addresses are kept beside
    // default settings.
    for (const StabilityImages &picture : *reply.images) {
        ResultImage image;
        image.url = picture.url;
        image.date = picture.date;
        // Every picture has its own seed; one that did not come keeps the default, which reads
        // as unknown.
        if (picture.data) {
            if (const auto seed = parsedInteger(picture.data->seed))
                image.seed = *seed;
        }
        resultImages.append(std::move(image));
    }
}

PromptStabilityData::PromptStabilityData(const StabilityIdeasFromAPIModel &idea)
    : PromptStabilityData()
{
    egine = idea.model.value_or(defaultEgine());
    height = parsedInteger(idea.height).value_or(defaultSize);
    width = parsedInteger(idea.width).value_or(defaultSize);
    cfgScale = parsedInteger(idea.cfgScale).value_or(defaultCfgScale);
    propmt = idea.prompt;
    // Nothing in the idea is read for the sampler, so every idea shows the default one.
    sampler = defaultSampler();
    steps = parsedInteger(idea.steps).value_or(defaultSteps);
    // An idea without an address gets no image at all rather than an empty one. The image keeps
    // the default seed, which reads as unknown.
    if (idea.imgSrc) {
        ResultImage image;
        image.url = idea.imgSrc;
        resultImages.append(std::move(image));
    }
}

PropertyListCodec::Dictionary PromptStabilityData::toPropertyList() const
{
    // Each image goes in as an ordered Dictionary, because a QVariantMap would sort its keys.
    QVariantList images;
    images.reserve(resultImages.size());
    for (const ResultImage &image : resultImages)
        images.append(QVariant::fromValue(image.toPropertyList()));

    PropertyListCodec::Dictionary entries;
    entries.append({QStringLiteral("cfgScale"), cfgScale});
    entries.append({QStringLiteral("egine"), egine});
    entries.append({QStringLiteral("height"), height});
    if (propmt)
        entries.append({QStringLiteral("propmt"), *propmt});
    entries.append({QStringLiteral("resultImages"), images});
    entries.append({QStringLiteral("sampler"), sampler});
    entries.append({QStringLiteral("steps"), steps});
    entries.append({QStringLiteral("width"), width});
    entries.append({QStringLiteral("isDraft"), isDraft});
    return entries;
}

std::optional<PromptStabilityData> PromptStabilityData::fromPropertyList(const QVariant &value)
{
    // The type must match exactly; a value that could merely be converted to a map is refused.
    if (value.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    // Starts with every default in place, which is what a missing key falls back to.
    PromptStabilityData project;
    if (!PropertyListFields::read(map, QStringLiteral("cfgScale"), project.cfgScale)
        || !PropertyListFields::read(map, QStringLiteral("egine"), project.egine)
        || !PropertyListFields::read(map, QStringLiteral("height"), project.height)
        || !PropertyListFields::read(map, QStringLiteral("propmt"), project.propmt)
        || !PropertyListFields::read(map, QStringLiteral("sampler"), project.sampler)
        || !PropertyListFields::read(map, QStringLiteral("steps"), project.steps)
        || !PropertyListFields::read(map, QStringLiteral("width"), project.width)
        || !PropertyListFields::read(map, QStringLiteral("isDraft"), project.isDraft))
        return std::nullopt;

    const auto images = map.constFind(QStringLiteral("resultImages"));
    // A missing list means no images, but a list with one undecodable image rejects the whole
    // project, so pictures are not dropped silently.
    if (images != map.cend()) {
        if (images->metaType().id() != QMetaType::QVariantList)
            return std::nullopt;
        for (const QVariant &item : images->toList()) {
            auto image = ResultImage::fromPropertyList(item);
            if (!image)
                return std::nullopt;
            project.resultImages.append(std::move(*image));
        }
    }
    return project;
}

// Reads ASCII digits after one optional sign and refuses spaces, separators and numbers outside
// the qint64 range.
std::optional<qint64> PromptStabilityData::parsedInteger(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    qsizetype position = 0;
    const bool negative = text->at(0) == u'-';
    if (negative || text->at(0) == u'+')
        position = 1;
    // A sign with no digit after it is not a number.
    if (position == text->size())
        return std::nullopt;
    // Accumulated as a negative number so that the smallest value fits too.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; position < text->size(); ++position) {
        const char16_t character = text->at(position).unicode();
        if (character < u'0' || character > u'9')
            return std::nullopt;
        const int digit = character - u'0';
        // Checks before multiplying, since signed overflow is undefined. Division rounds toward
        // zero: with value -922337203685477580, digit 8 gives that same limit and is accepted as
        // the lowest qint64, while digit 9 gives a limit ending in 579 and is refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The lowest value has no positive counterpart, so 9223372036854775808 without a minus
        // sign is out of range.
        if (value == lowest)
            return std::nullopt;
        value = -value;
    }
    return value;
}

QDebug operator<<(QDebug debug, const PromptStabilityData &project)
{
    // Puts the caller's spacing back on return, as nospace() would otherwise stay in force.
    const QDebugStateSaver saver(debug);
    debug.nospace() << "PromptStabilityData(_id: " << project._id.toString(QUuid::WithoutBraces)
                    << ", cfgScale: " << project.cfgScale << ", egine: " << project.egine
                    << ", height: " << project.height << ", width: " << project.width
                    << ", propmt: " << project.propmt.value_or(QStringLiteral("nil"))
                    << ", sampler: " << project.sampler << ", steps: " << project.steps
                    << ", isDraft: " << project.isDraft << ", resultImages: [";
    for (qsizetype index = 0; index < project.resultImages.size(); ++index)
        debug << (index ? ", " : "") << project.resultImages.at(index).url.value_or(QStringLiteral("nil"));
    debug << "])";
    return debug;
}
