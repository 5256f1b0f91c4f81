/*
 * Encodes one picture's record and decodes it again, leaving out the identifier and the favourite
 * flag.
 */
#include "core/model/ResultImage.h"

#include "platform/PropertyListFields.h"

ResultImage::ResultImage()
    : _id(QUuid::createUuid())
{
}

ResultImage::ResultImage(const QUuid &id)
    : _id(id)
{
}

PropertyListCodec::Dictionary ResultImage::toPropertyList() const
{
    PropertyListCodec::Dictionary entries;
    if (imageName)
        entries.append({QStringLiteral("imageName"), *imageName});
    // Written even when it is defaultSeed, unlike the optional values, so an unknown seed stays
    // unknown after decoding.
    entries.append({QStringLiteral("seed"), seed});
    if (url)
        entries.append({QStringLiteral("url"), *url});
    if (date)
        entries.append({QStringLiteral("date"), *date});
    return entries;
}

std::optional<ResultImage> ResultImage::fromPropertyList(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    // The default constructor supplies the fresh identifier and the default seed that a missing
    // key leaves in place.
    ResultImage image;
    if (!PropertyListFields::read(map, QStringLiteral("imageName"), image.imageName)
        || !PropertyListFields::read(map, QStringLiteral("seed"), image.seed)
        || !PropertyListFields::read(map, QStringLiteral("url"), image.url)
        || !PropertyListFields::read(map, QStringLiteral("date"), image.date))
        return std::nullopt;
    return image;
}
