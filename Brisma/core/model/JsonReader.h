#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class JsonReader;

// How a type is read from a JSON value. Records provide
// `static std::optional<T> decode(const QJsonValue &, JsonReader &)`; lists and the
// string-to-string objects of the random-prompt catalogue are specialised below.
template<typename T> struct JsonDecodable
{
    static std::optional<T> decode(const QJsonValue &value, JsonReader &reader)
    {
        return T::decode(value, reader);
    }
};

// Reads service replies by the type rules they all share: an optional member is absent when it
// is missing or null; a member present with another JSON type than stated (a number where text is
// expected, say), or a required member that is missing or null, makes the whole reply
// undecodable. Numbers are never read as text, nor text as numbers. The first fault is kept
// with the path where it was found, for the development log.
class JsonReader
{
public:
    // Parses body and decodes it as T; on any fault returns nothing and, when asked, describes why.
    template<typename T>
    static std::optional<T> decodeDocument(const QByteArray &body, QString *errorDescription = nullptr)
    {
        JsonReader reader;
        std::optional<QJsonValue> root = reader.parse(body);
        std::optional<T> result;
        if (root)
            result = JsonDecodable<T>::decode(*root, reader);
        if (reader.failed())
            result.reset();
        if (errorDescription)
            *errorDescription = reader.errorDescription();
        return result;
    }

    bool failed() const { return !m_error.isEmpty(); }
    QString errorDescription() const { return m_error; }

    std::optional<QJsonObject> object(const QJsonValue &value);

    std::optional<QString> optionalString(const QJsonObject &object, QLatin1String key);
    // Missing or null reads as empty text.
    QString stringOrEmpty(const QJsonObject &object, QLatin1String key);
    QString requiredString(const QJsonObject &object, QLatin1String key);
    std::optional<qint64> optionalInteger(const QJsonObject &object, QLatin1String key);
    std::optional<bool> optionalBool(const QJsonObject &object, QLatin1String key);
    bool requiredBool(const QJsonObject &object, QLatin1String key);

    template<typename T> std::optional<T> optionalMember(const QJsonObject &object, QLatin1String key)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        Scope scope(*this, key);
        return JsonDecodable<T>::decode(value, *this);
    }

    template<typename T> T requiredMember(const QJsonObject &object, QLatin1String key)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull()) {
            fail(key, QStringLiteral("required member is missing"));
            return T();
        }
        Scope scope(*this, key);
        return JsonDecodable<T>::decode(value, *this).value_or(T());
    }

    template<typename T> std::optional<QList<T>> list(const QJsonValue &value)
    {
        if (!value.isArray()) {
            failType(QStringLiteral("an array"), value);
            return std::nullopt;
        }
        const QJsonArray array = value.toArray();
        QList<T> result;
        result.reserve(array.size());
        for (qsizetype index = 0; index < array.size(); ++index) {
            Scope scope(*this, QString::number(index));
            std::optional<T> element = JsonDecodable<T>::decode(array.at(index), *this);
            if (!element || failed())
                return std::nullopt;
            result.append(std::move(*element));
        }
        return result;
    }

    // Any value that is not of the expected JSON type.
    void failType(const QString &expected, const QJsonValue &found);

private:
    class Scope
    {
    public:
        Scope(JsonReader &reader, const QString &component)
            : m_reader(reader)
        {
            m_reader.m_path.append(component);
        }
        ~Scope() { m_reader.m_path.removeLast(); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        JsonReader &m_reader;
    };

    std::optional<QJsonValue> parse(const QByteArray &body);
    void fail(QLatin1String key, const QString &reason);
    void fail(const QString &reason);
    QString pathText() const;

    QStringList m_path;
    QString m_error;
};

template<typename T> struct JsonDecodable<QList<T>>
{
    static std::optional<QList<T>> decode(const QJsonValue &value, JsonReader &reader)
    {
        return reader.list<T>(value);
    }
};

template<> struct JsonDecodable<qint64>
{
    static std::optional<qint64> decode(const QJsonValue &value, JsonReader &reader);
};
