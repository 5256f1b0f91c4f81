#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

class JsonReader;

// One modifier of the enhancer catalogue; all three members are required.
struct EnhancerData
{
    QString name; // what the user sees
    QString prompt; // the text the modifier adds to a prompt
    QString category; // the group it is listed under

    static std::optional<EnhancerData> decode(const QJsonValue &value, JsonReader &reader);
    QJsonObject toJson() const;

    bool operator==(const EnhancerData &) const = default;
};
