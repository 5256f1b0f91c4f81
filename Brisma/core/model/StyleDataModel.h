#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

class JsonReader;

// One entry of the style catalogue. The three fields are always present; a member missing or
// null in a reply reads as empty text.
struct StyleDataModel
{
    QString iconUrl; // address of the preview picture
    QString name; // display name
    QString prompt; // text appended to the user's prompt

    // The built-in style that stands for no style; first in every refreshed catalogue.
    static const StyleDataModel &noneStyle();

    static std::optional<StyleDataModel> decode(const QJsonValue &value, JsonReader &reader);
    QJsonObject toJson() const;

    bool operator==(const StyleDataModel &) const = default;
};
