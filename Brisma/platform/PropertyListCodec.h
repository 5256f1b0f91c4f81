#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

// The binary property-list format ("bplist00") of the preferences store and of every list kept
// in it, as any standard property-list decoder reads it.
//
// Values map as: bool - boolean; integer types - integer; double - real; QString - string;
// QByteArray - data; QDateTime - date; QVariantList / QStringList - array; QVariantMap -
// dictionary (keys sorted) or Dictionary (keys in the order given). Decoding gives the same
// types back, integers as qint64 and dictionaries as QVariantMap; a null dictionary member
// reads as a missing one.
class PropertyListCodec
{
public:
    // A dictionary that keeps the order of its keys in the encoded form.
    using Dictionary = QList<std::pair<QString, QVariant>>;

    // Absent when the value (or anything inside it) has no property-list form, e.g. an
    // invalid QVariant.
    static std::optional<QByteArray> encode(const QVariant &value);
    // Absent when the bytes are not a well-formed binary property list.
    static std::optional<QVariant> decode(const QByteArray &data);
};
