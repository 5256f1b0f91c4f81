/*
 * Typed lookups that copy one dictionary entry into one record field. The overloads share one
 * path: find the key, check the stored type, and only then write, so a false result leaves the
 * field untouched. The optional overloads delegate to the plain ones.
 */
#include "platform/PropertyListFields.h"

bool PropertyListFields::isInteger(const QVariant &value)
{
    // The stored type is compared exactly, not by convertibility, so a bool, a double or the
    // string "12" is no integer here.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool PropertyListFields::read(const QVariantMap &map, const QString &key, QString &field)
{
    const auto it = map.constFind(key);
    if (it == map.cend())
        return true;
    if (it->metaType().id() != QMetaType::QString)
        return false;
    field = it->toString();
    return true;
}

bool PropertyListFields::read(const QVariantMap &map, const QString &key, std::optional<QString> &field)
{
    // The plain overload also returns true for a missing key, so without this check an absent
    // entry would set the optional to an empty string.
    if (!map.contains(key))
        return true;
    QString text;
    if (!read(map, key, text))
        return false;
    field = std::move(text);
    return true;
}

bool PropertyListFields::read(const QVariantMap &map, const QString &key, qint64 &field)
{
    const auto it = map.constFind(key);
    if (it == map.cend())
        return true;
    if (!isInteger(*it))
        return false;
    field = it->toLongLong();
    return true;
}

bool PropertyListFields::read(const QVariantMap &map, const QString &key, std::optional<qint64> &field)
{
    // Checked first for the same reason: a missing key would otherwise become a present 0.
    if (!map.contains(key))
        return true;
    qint64 number = 0;
    if (!read(map, key, number))
        return false;
    field = number;
    return true;
}

bool PropertyListFields::read(const QVariantMap &map, const QString &key, double &field)
{
    const auto it = map.constFind(key);
    if (it == map.cend())
        return true;
    // A whole number written by another encoder is still a number of seconds.
    if (it->metaType().id() != QMetaType::Double && !isInteger(*it))
        return false;
    // A stored integer 5 arrives as 5.0.
    field = it->toDouble();
    return true;
}

bool PropertyListFields::read(const QVariantMap &map, const QString &key, bool &field)
{
    const auto it = map.constFind(key);
    if (it == map.cend())
        return true;
    if (it->metaType().id() != QMetaType::Bool)
        return false;
    field = it->toBool();
    return true;
}
