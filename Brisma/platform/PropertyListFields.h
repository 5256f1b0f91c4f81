#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// Reads the fields of a record from a decoded property-list dictionary. A key that is missing
// leaves the field as it is; a key holding another type than the field's fails the record.
class PropertyListFields
{
public:
    static bool isInteger(const QVariant &value);

    static bool read(const QVariantMap &map, const QString &key, QString &field);
    static bool read(const QVariantMap &map, const QString &key, std::optional<QString> &field);
    static bool read(const QVariantMap &map, const QString &key, qint64 &field);
    static bool read(const QVariantMap &map, const QString &key, std::optional<qint64> &field);
    static bool read(const QVariantMap &map, const QString &key, double &field);
    static bool read(const QVariantMap &map, const QString &key, bool &field);
};
