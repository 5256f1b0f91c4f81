#pragma once

#include <QMap>
#include <QString>
#include <optional>

class JsonReader;
class QJsonValue;

// A JSON object whose member values are all strings (an entry of the random-prompt catalogue).
using StringDictionary = QMap<QString, QString>;

template<typename T> struct JsonDecodable;

template<> struct JsonDecodable<StringDictionary>
{
    // Any member that is not a string (null included) makes the object undecodable.
    static std::optional<StringDictionary> decode(const QJsonValue &value, JsonReader &reader);
};
