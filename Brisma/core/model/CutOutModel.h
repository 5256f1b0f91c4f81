#pragma once

#include "core/model/StabilityImages.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

class JsonReader;

// The reply of a generation request. `success` true means the request produced the `images`;
// false comes with the reason in `error`. The other members are passed through uninterpreted.
struct CutOutModel
{
    std::optional<qint64> code;
    std::optional<qint64> data;
    std::optional<QString> msg;
    std::optional<qint64> time;
    std::optional<bool> success;
    std::optional<QString> url;
    std::optional<QList<StabilityImages>> images;
    std::optional<QString> error;

    static std::optional<CutOutModel> decode(const QJsonValue &value, JsonReader &reader);
    QJsonObject toJson() const;

    bool operator==(const CutOutModel &) const = default;
};
