#include "core/model/JsonReader.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    // Reached for an undefined value, which is what QJsonObject::value() gives for a key the
    // object lacks.
    return QStringLiteral("nothing");
}

// A JSON number that is a whole number within 64 bits; 1.5 or 1e300 are not integers.
std::optional<qint64> integerOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger() returns its default when the number is not a whole one within 64 bits, so two
    // different defaults expose that case: 7 gives 7 and 7, while 1.5 gives 0 and 1. With a single
    // default, a real 0 would look like a failure.
    const qint64 first = value.toInteger(0);
    const qint64 second = value.toInteger(1);
    if (first != second)
        return std::nullopt;
    return first;
}

} // namespace

std::optional<QJsonValue> JsonReader::parse(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        fail(QStringLiteral("The data is not valid JSON: %1 at offset %2.")
                 .arg(parseError.errorString())
                 .arg(parseError.offset));
        return std::nullopt;
    }
    if (document.isArray())
        return QJsonValue(document.array());
    if (document.isObject())
        return QJsonValue(document.object());
    fail(QStringLiteral("The data is not a JSON array or object."));
    return std::nullopt;
}

std::optional<QJsonObject> JsonReader::object(const QJsonValue &value)
{
    if (!value.isObject()) {
        failType(QStringLiteral("an object"), value);
        return std::nullopt;
    }
    return value.toObject();
}

// An absent member and one of the wrong type both return nothing; only failed() tells them apart.
std::optional<QString> JsonReader::optionalString(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString()) {
        fail(key, QStringLiteral("expected a string, found %1").arg(typeName(value)));
        return std::nullopt;
    }
    return value.toString();
}

QString JsonReader::stringOrEmpty(const QJsonObject &object, QLatin1String key)
{
    return optionalString(object, key).value_or(QString());
}

QString JsonReader::requiredString(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        fail(key, QStringLiteral("required member is missing"));
        return {};
    }
    // The value is present here, so an empty result means either empty text or a type fault that
    // optionalString() has recorded.
    return optionalString(object, key).value_or(QString());
}

std::optional<qint64> JsonReader::optionalInteger(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const std::optional<qint64> integer = integerOf(value);
    // A fraction such as 1.5 is a fault too, reported as "expected an integer, found a number".
    if (!integer)
        fail(key, QStringLiteral("expected an integer, found %1").arg(typeName(value)));
    return integer;
}

std::optional<bool> JsonReader::optionalBool(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isBool()) {
        fail(key, QStringLiteral("expected a boolean, found %1").arg(typeName(value)));
        return std::nullopt;
    }
    return value.toBool();
}

bool JsonReader::requiredBool(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        fail(key, QStringLiteral("required member is missing"));
        return false;
    }
    return optionalBool(object, key).value_or(false);
}

void JsonReader::failType(const QString &expected, const QJsonValue &found)
{
    fail(QStringLiteral("expected %1, found %2").arg(expected, typeName(found)));
}

void JsonReader::fail(QLatin1String key, const QString &reason)
{
    // The key must stay on the path until fail() has built its text; the scope removes it again on
    // return.
    Scope scope(*this, key);
    fail(reason);
}

void JsonReader::fail(const QString &reason)
{
    // Later faults are dropped, so the message names the place where decoding first went wrong.
    if (failed())
        return;
    const QString path = pathText();
    // The path is empty at the root, where the reason stands alone. For a text as second element
    // of selectedCell it gives "selectedCell.1: expected an integer, found a string".
    m_error = path.isEmpty() ? reason : QStringLiteral("%1: %2").arg(path, reason);
}

QString JsonReader::pathText() const
{
    return m_path.join(QLatin1Char('.'));
}

std::optional<qint64> JsonDecodable<qint64>::decode(const QJsonValue &value, JsonReader &reader)
{
    const std::optional<qint64> integer = integerOf(value);
    if (!integer)
        reader.failType(QStringLiteral("an integer"), value);
    return integer;
}
