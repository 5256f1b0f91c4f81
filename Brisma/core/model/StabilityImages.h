/*
 * Declares a picture record whose three members can each be absent, with decode to read it from
 * JSON and toJson to write back the members present.
 */
#pragma once

#include "core/model/StabilityImageData.h"

#include <QJsonObject>
#include <QString>
#include <optional>

class JsonReader;

// One generated picture of a reply.
struct StabilityImages
{
    std::optional<QString> url;
    std::optional<qint64> date;
    std::optional<StabilityImageData> data;

    static std::optional<StabilityImages> decode(const QJsonValue &value, JsonReader &reader);
    QJsonObject toJson() const;

    bool operator==(const StabilityImages &) const = default;
};
