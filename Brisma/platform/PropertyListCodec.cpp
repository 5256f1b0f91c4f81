#include "platform/PropertyListCodec.h"

#include <QDateTime>
#include <limits>
#include <memory>
#include <plist/plist.h>

namespace {

struct NodeDeleter
{
    void operator()(void *node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

plist_t newString(const QString &text)
{
    return plist_new_string(text.toUtf8().constData());
}

plist_t toNode(const QVariant &value);

plist_t dictionaryNode(const PropertyListCodec::Dictionary &entries)
{
    Node dictionary(plist_new_dict());
    for (const auto &[key, item] : entries) {
        plist_t child = toNode(item);
        if (!child)
            return nullptr;
        plist_dict_set_item(dictionary.get(), key.toUtf8().constData(), child);
    }
    return dictionary.release();
}

plist_t mapNode(const QVariantMap &map)
{
    Node dictionary(plist_new_dict());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        plist_t child = toNode(it.value());
        if (!child)
            return nullptr;
        plist_dict_set_item(dictionary.get(), it.key().toUtf8().constData(), child);
    }
    return dictionary.release();
}

plist_t arrayNode(const QVariantList &list)
{
    Node array(plist_new_array());
    for (const QVariant &item : list) {
        plist_t child = toNode(item);
        if (!child)
            return nullptr;
        plist_array_append_item(array.get(), child);
    }
    return array.release();
}

plist_t dateNode(const QDateTime &date)
{
    if (!date.isValid())
        return nullptr;
    const qint64 milliseconds = referenceDate().msecsTo(date);
    qint64 seconds = milliseconds / 1000;
    qint64 remainder = milliseconds % 1000;
    if (remainder < 0) {
        seconds -= 1;
        remainder += 1000;
    }
    if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max())
        return nullptr;
    return plist_new_date(static_cast<int32_t>(seconds), static_cast<int32_t>(remainder * 1000));
}

plist_t toNode(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<PropertyListCodec::Dictionary>())
        return dictionaryNode(value.value<PropertyListCodec::Dictionary>());
    switch (type.id()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        // Negative numbers travel as their two's complement: the encoder writes them as
        // eight-byte integers, which every reader takes as signed.
        return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar: {
        const qulonglong number = value.toULongLong();
        // Above the signed range other readers would see a negative number.
        if (number > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return nullptr;
        return plist_new_uint(number);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QString:
        return newString(value.toString());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size()));
    }
    case QMetaType::QDateTime:
        return dateNode(value.toDateTime());
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return arrayNode(value.toList());
    case QMetaType::QVariantMap:
        return mapNode(value.toMap());
    default:
        return nullptr;
    }
}

QString stringOf(plist_t node)
{
    uint64_t length = 0;
    const char *text = plist_get_string_ptr(node, &length);
    return text ? QString::fromUtf8(text, static_cast<qsizetype>(length)) : QString();
}

std::optional<QVariant> fromNode(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return QVariant(flag != 0);
    }
    case PLIST_UINT: {
        uint64_t number = 0;
        plist_get_uint_val(node, &number);
        return QVariant(static_cast<qint64>(number));
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return QVariant(number);
    }
    case PLIST_STRING:
        return QVariant(stringOf(node));
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *bytes = plist_get_data_ptr(node, &length);
        return QVariant(QByteArray(bytes, static_cast<qsizetype>(length)));
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return QVariant(referenceDate().addMSecs(qint64(seconds) * 1000 + microseconds / 1000));
    }
    case PLIST_ARRAY: {
        const uint32_t count = plist_array_get_size(node);
        QVariantList list;
        list.reserve(count);
        for (uint32_t index = 0; index < count; ++index) {
            auto item = fromNode(plist_array_get_item(node, index));
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
        return QVariant(std::move(list));
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        for (;;) {
            char *key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iterator, &key, &item);
            if (!key || !item) {
                free(key);
                break;
            }
            const QString name = QString::fromUtf8(key);
            free(key);
            auto decoded = fromNode(item);
            if (!decoded) {
                free(iterator);
                return std::nullopt;
            }
            map.insert(name, std::move(*decoded));
        }
        free(iterator);
        return QVariant(std::move(map));
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QByteArray> PropertyListCodec::encode(const QVariant &value)
{
    const Node root(toNode(value));
    if (!root)
        return std::nullopt;
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    if (!bytes)
        return std::nullopt;
    QByteArray encoded(bytes, static_cast<qsizetype>(length));
    plist_to_bin_free(bytes);
    return encoded;
}

std::optional<QVariant> PropertyListCodec::decode(const QByteArray &data)
{
    if (data.size() < 8 || data.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_bin(data.constData(), static_cast<uint32_t>(data.size()), &parsed);
    const Node root(parsed);
    if (!root)
        return std::nullopt;
    return fromNode(root.get());
}
