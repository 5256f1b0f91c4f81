#pragma once

#include "platform/PropertyListCodec.h"

#include <QString>
#include <QUuid>
#include <optional>

// One picture of a project: the address the service gave it. A stored image belongs to the
// project whose list links it, but unlinking does not delete it.
class ResultImage
{
public:
    static constexpr qint64 defaultSeed = 34725;

    // A new object with a fresh identifier.
    ResultImage();
    // An object that already has its identifier (read from the store).
    explicit ResultImage(const QUuid &id);

    QUuid _id; // primary key; never serialised
    std::optional<QString> imageName; // no operation sets it
    // The seed the picture was made with; defaultSeed where it is not known (images stored
    // before seeds were kept, ideas).
    qint64 seed = defaultSeed;
    bool hasKnownSeed() const { return seed != defaultSeed; }
    std::optional<QString> url; // address of the generated picture
    std::optional<qint64> date; // the service's date value
    // Starred by the user on its own, apart from its project; kept in the projects file only.
    bool isFavourite = false;

    // Keys "imageName", "seed", "url", "date"; an absent value is left out.
    PropertyListCodec::Dictionary toPropertyList() const;
    // Every key is optional; a key of the wrong type makes it undecodable. Gets a fresh _id.
    static std::optional<ResultImage> fromPropertyList(const QVariant &value);

    bool operator==(const ResultImage &) const = default;
};
