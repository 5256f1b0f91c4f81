#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

class JsonReader;

// The parameters one generated picture was made with. The service sends every value as text,
// numbers included; a member sent as a number makes the reply undecodable.
struct StabilityImageData
{
    std::optional<QString> height;
    std::optional<QString> width;
    std::optional<QString> cfgScale; // "cfg_scale"
    std::optional<QString> samples;
    std::optional<QString> seed;
    std::optional<QString> engine;
    std::optional<QString> sampler;
    std::optional<QString> steps;
    std::optional<QString> prompt;

    static std::optional<StabilityImageData> decode(const QJsonValue &value, JsonReader &reader);
    QJsonObject toJson() const;

    bool operator==(const StabilityImageData &) const = default;
};
