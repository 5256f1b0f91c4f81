#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

class JsonReader;

// One example idea of the ideas catalogue. Every member is optional text, numbers included, and
// named as the field ("cfgScale", not "cfg_scale").
struct StabilityIdeasFromAPIModel
{
    std::optional<QString> cfgScale;
    std::optional<QString> height;
    std::optional<QString> imgSrc; // address of the example picture
    std::optional<QString> model; // engine name
    std::optional<QString> prompt;
    std::optional<QString> samples;
    std::optional<QString> seed;
    std::optional<QString> steps;
    std::optional<QString> width;

    static std::optional<StabilityIdeasFromAPIModel> decode(const QJsonValue &value, JsonReader &reader);
    QJsonObject toJson() const;

    bool operator==(const StabilityIdeasFromAPIModel &) const = default;
};
