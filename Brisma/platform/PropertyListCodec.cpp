/*
 * Turns QVariant trees into binary property lists and back. Writing takes two passes: the tree is
 * first flattened into numbered objects with side tables, and only when their number fixes the
 * width of a reference are bytes produced. Reading checks the trailer, then follows object numbers
 * from the top object through the offset table, keeping a cache, a state and an expansion for each
 * object so that sharing stays cheap and cycles or oversized values are refused. A Writer or
 * Reader serves a single call, and a failure anywhere in the tree fails the whole call.
 */
#include "platform/PropertyListCodec.h"

#include <QDateTime>
#include <QHash>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// The binary property-list format ("bplist00"): a header, the objects, a table of their
// offsets and a 32-byte trailer. Containers refer to their elements by object number. Written
// by hand because the preferences rewrite a history of ten thousand entries on every prompt,
// and a general node-tree codec spent several times the time budget of that write.

namespace {

// The high four bits give the kind. The low four hold a count or, for numbers, the power of two of
// the byte length: 0x53 starts an ASCII text of three characters, 0x11 an integer of two bytes.
// Null, the booleans and the date are matched as whole bytes.
enum Marker : quint8 {
    markerNull = 0x00,
    markerFalse = 0x08,
    markerTrue = 0x09,
    markerInteger = 0x10,
    markerReal = 0x20,
    markerDate = 0x33,
    markerData = 0x40,
    markerAscii = 0x50,
    markerUtf16 = 0x60,
    markerUtf8 = 0x70,
    markerArray = 0xA0,
    markerSet = 0xC0,
    markerDictionary = 0xD0,
};

constexpr int trailerSize = 32;
// Our deepest value, a project's image inside the ideas list, sits six levels down.
constexpr int maximumDepth = 64;
// Containers refer to shared objects, so a small file can stand for an immense value: a chain
// of arrays that each hold the next one twice doubles at every link. Reading stays cheap, but
// everything that walks the value (the models, the next write) pays for the whole expansion.
// Writers share texts, numbers and data, not containers, so every element of a real file
// costs at least one reference byte; the slack leaves room for writers that share a few
// containers. Repeated texts are shared on purpose (a prompt sent many times), hence the more
// generous bound on the text and data they expand to.
constexpr quint64 elementsPerByte = 4;
constexpr quint64 elementAllowance = 1024;
constexpr quint64 expandedBytesPerByte = 256;
constexpr quint64 expandedBytesAllowance = 16 * 1024 * 1024;
const QByteArray magic = QByteArrayLiteral("bplist00");

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

// The widths are powers of two because integer markers can express no others: 255 takes one byte,
// 256 two and 65536 four.
int bytesFor(quint64 value)
{
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFFu)
        return 4;
    return 8;
}

// ---- writing ----

QString wellFormed(const QString &text)
{
    const qsizetype length = text.size();
    const QChar *units = text.constData();
    qsizetype index = 0;
    // This first pass only looks, stepping over valid pairs as one, so a well-formed text is
    // returned without a deep copy.
    for (; index < length; ++index) {
        if (units[index].isHighSurrogate() && index + 1 < length && units[index + 1].isLowSurrogate())
            ++index;
        else if (units[index].isSurrogate())
            break;
    }
    if (index == length)
        return text;
    QString repaired = text;
    // Calling data() detaches the copy from the given text. Repair goes on from the first bad
    // unit, since what precedes it was found good, and swaps unit for unit, so the length stays
    // the same.
    QChar *target = repaired.data();
    for (; index < length; ++index) {
        if (target[index].isHighSurrogate() && index + 1 < length && target[index + 1].isLowSurrogate())
            ++index;
        else if (target[index].isSurrogate())
            target[index] = QChar::ReplacementCharacter;
    }
    return repaired;
}

// Collects the tables for one value and then its bytes. Nothing is cleared between calls, so an
// instance can write only one value.
class Writer
{
public:
    std::optional<QByteArray> write(const QVariant &root)
    {
        // A negative number means that some value in the tree has no property-list form; the call
        // ends before a byte is produced.
        if (flatten(root, 0) < 0)
            return std::nullopt;
        // References hold object numbers, which start at 0, so the highest one decides: 256
        // objects still fit one byte, 257 need two. A successful flatten has added at least one
        // object, so the subtraction cannot wrap.
        m_refSize = bytesFor(m_objects.size() - 1);
        m_out.reserve(qsizetype(m_estimate + m_refs.size() * size_t(m_refSize) + m_objects.size() * 4 + 64));
        m_out.append(magic);
        std::vector<quint64> offsets;
        offsets.reserve(m_objects.size());
        for (const Object &object : m_objects) {
            // Offsets count from the start of the file, header included, so the first object is at
            // 8.
            offsets.push_back(quint64(m_out.size()));
            writeObject(object);
        }
        const quint64 tableOffset = quint64(m_out.size());
        // The table lies behind the objects, so a width that holds its own offset holds each of
        // theirs.
        const int offsetSize = bytesFor(tableOffset);
        for (quint64 offset : offsets)
            appendSized(offset, offsetSize);
        // The first six bytes stay zero. Then come the two widths and three 64-bit numbers: the
        // object count, the top object and the offset of the table.
        char trailer[trailerSize] = {};
        trailer[6] = char(offsetSize);
        trailer[7] = char(m_refSize);
        qToBigEndian<quint64>(quint64(m_objects.size()), trailer + 8);
        // The root is object 0 because flatten gives a container its number before it visits the
        // children.
        qToBigEndian<quint64>(0, trailer + 16);
        qToBigEndian<quint64>(tableOffset, trailer + 24);
        m_out.append(trailer, trailerSize);
        return m_out;
    }

private:
    enum class Kind : quint8 { Boolean, Integer, Real, Date, Data, String, Array, Dictionary };

    // Small and flat: a history of ten thousand entries makes forty thousand of them. Texts,
    // data and references live in side tables.
    struct Object
    {
        Kind kind;
        qint64 integer = 0; // the boolean or integer; the index of a text or data
        double real = 0;
        quint32 refsBegin = 0;
        quint32 refsCount = 0; // dictionaries: the keys, then the values
    };

    qint32 add(Kind kind, qint64 integer = 0, double real = 0)
    {
        m_objects.push_back({kind, integer, real, 0, 0});
        return qint32(m_objects.size() - 1);
    }

    qint32 string(const QString &given)
    {
        // A lone surrogate (a JSON "\\ud800" escape reaches us as one) makes standard readers
        // refuse the whole file, so it is written as the replacement character.
        const QString text = wellFormed(given);
        // Every repeated text is written once: dictionary keys above all.
        const auto found = m_strings.constFind(text);
        if (found != m_strings.cend())
            return *found;
        // Two bytes a unit is the UTF-16 size; an ASCII text needs half. The estimate only sizes
        // the reservation, so it need not be exact.
        m_estimate += quint64(text.size()) * 2 + 9;
        m_texts.push_back(text);
        const qint32 index = add(Kind::String, qint64(m_texts.size() - 1));
        // The key is the repaired text, so two broken texts that repair to the same one share an
        // object.
        m_strings.insert(text, index);
        return index;
    }

    qint32 integer(qint64 value)
    {
        const auto found = m_integers.constFind(value);
        if (found != m_integers.cend())
            return *found;
        m_estimate += 9;
        const qint32 index = add(Kind::Integer, value);
        m_integers.insert(value, index);
        return index;
    }

    qint32 boolean(bool value)
    {
        // A reference to the slot, so that the first use records the object's number; -1 means not
        // yet added.
        qint32 &slot = m_booleans[value ? 1 : 0];
        if (slot < 0)
            slot = add(Kind::Boolean, value ? 1 : 0);
        return slot;
    }

    void setRefs(qint32 index, const std::vector<qint32> &refs)
    {
        // Called once the children are done, because nested containers append their own ranges to
        // m_refs. Gathering the references in a local vector first keeps this container's range in
        // one piece. The object is found by index, as adding children may have moved the vector's
        // storage.
        m_objects[size_t(index)].refsBegin = quint32(m_refs.size());
        m_objects[size_t(index)].refsCount = quint32(refs.size());
        m_refs.insert(m_refs.end(), refs.begin(), refs.end());
    }

    template<typename Entries> qint32 dictionary(const Entries &entries, int depth)
    {
        // Takes the number before the children take theirs. References are laid out with the keys
        // first and the values after them: two entries a = 1 and b = 2 give the objects of a, b,
        // 1, 2.
        const qint32 index = add(Kind::Dictionary);
        const size_t count = size_t(entries.size());
        std::vector<qint32> refs(count * 2);
        size_t position = 0;
        for (const auto &[key, value] : entries) {
            refs[position] = string(key);
            const qint32 child = flatten(value, depth + 1);
            if (child < 0)
                return -1;
            refs[count + position] = child;
            ++position;
        }
        setRefs(index, refs);
        return index;
    }

    qint32 flatten(const QVariant &value, int depth)
    {
        // The root is at depth 0, so depth 64 passes and 65 is refused, which also bounds the
        // recursion.
        if (depth > maximumDepth)
            return -1;
        const QMetaType type = value.metaType();
        // Compared ahead of the switch, which knows only Qt's built-in type numbers. Entries are
        // written in the order they are given, while a QVariantMap comes out sorted by key.
        if (type == QMetaType::fromType<PropertyListCodec::Dictionary>())
            return dictionary(*static_cast<const PropertyListCodec::Dictionary *>(value.constData()), depth);
        switch (type.id()) {
        case QMetaType::Bool:
            return boolean(value.toBool());
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::SChar:
            return integer(value.toLongLong());
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UChar: {
            const qulonglong number = value.toULongLong();
            // Beyond the signed range a sixteen-byte integer would be needed; nothing here
            // stores one.
            if (number > qulonglong(std::numeric_limits<qint64>::max()))
                return -1;
            return integer(qint64(number));
        }
        case QMetaType::Double:
        case QMetaType::Float:
            // Reals, dates and data get a new object each time; only texts, integers and booleans
            // are looked up for repeats.
            m_estimate += 9;
            return add(Kind::Real, 0, value.toDouble());
        case QMetaType::QString:
            return string(*static_cast<const QString *>(value.constData()));
        case QMetaType::QByteArray: {
            const QByteArray &bytes = *static_cast<const QByteArray *>(value.constData());
            m_estimate += quint64(bytes.size()) + 9;
            m_datas.push_back(bytes);
            return add(Kind::Data, qint64(m_datas.size() - 1));
        }
        case QMetaType::QDateTime: {
            const QDateTime date = value.toDateTime();
            if (!date.isValid())
                return -1;
            m_estimate += 9;
            // Dates keep milliseconds as a fraction: 1500 ms after the reference is 1.5, and
            // earlier dates are negative.
            return add(Kind::Date, 0, double(referenceDate().msecsTo(date)) / 1000.0);
        }
        case QMetaType::QStringList: {
            const QStringList &list = *static_cast<const QStringList *>(value.constData());
            // Written like any array, so a string list reads back as a QVariantList of texts.
            const qint32 index = add(Kind::Array);
            std::vector<qint32> refs;
            refs.reserve(size_t(list.size()));
            for (const QString &item : list)
                refs.push_back(string(item));
            setRefs(index, refs);
            return index;
        }
        case QMetaType::QVariantList: {
            const QVariantList &list = *static_cast<const QVariantList *>(value.constData());
            const qint32 index = add(Kind::Array);
            std::vector<qint32> refs;
            refs.reserve(size_t(list.size()));
            for (const QVariant &item : list) {
                const qint32 child = flatten(item, depth + 1);
                if (child < 0)
                    return -1;
                refs.push_back(child);
            }
            setRefs(index, refs);
            return index;
        }
        case QMetaType::QVariantMap: {
            const QVariantMap &map = *static_cast<const QVariantMap *>(value.constData());
            // Iterating a QMap directly yields values without their keys, so the pairs are made
            // first for the shared dictionary code.
            PropertyListCodec::Dictionary entries;
            entries.reserve(map.size());
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                entries.append({it.key(), it.value()});
            return dictionary(entries, depth);
        }
        // An invalid QVariant ends here too: the writer has no null, and a single invalid member
        // fails the whole value.
        default:
            return -1;
        }
    }

    // Appends the low size bytes, highest first: 0x1234 with size 2 skips six zero bytes and gives
    // 12 34. The value must fit, since higher bytes are dropped.
    void appendSized(quint64 value, int size)
    {
        char bytes[8];
        qToBigEndian<quint64>(value, bytes);
        m_out.append(bytes + 8 - size, size);
    }

    void appendMarker(quint8 marker, quint64 count)
    {
        // Counts up to 14 fit the marker; 15 there announces that an integer follows. A text of 14
        // ASCII characters starts with 5E, one of 15 with 5F 10 0F.
        if (count < 15) {
            m_out.append(char(marker | count));
            return;
        }
        m_out.append(char(marker | 0x0F));
        appendInteger(qint64(count));
    }

    void appendInteger(qint64 value)
    {
        // Negative numbers take eight bytes, which readers take as signed.
        const int size = value < 0 ? 8 : bytesFor(quint64(value));
        // The marker holds the exponent, not the length: 300 is written as 11 01 2C, and -1 as 13
        // with eight FF bytes after it.
        const int power = size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3;
        m_out.append(char(markerInteger | power));
        appendSized(quint64(value), size);
    }

    void appendDouble(quint8 marker, double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        m_out.append(char(marker));
        appendSized(bits, 8);
    }

    // A single character outside ASCII turns the whole text into UTF-16. The count is then in
    // 16-bit units, so a character stored as a surrogate pair counts as two.
    void appendString(const QString &text)
    {
        const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
        const qsizetype length = text.size();
        bool ascii = true;
        for (qsizetype index = 0; index < length && ascii; ++index)
            ascii = units[index] < 0x80;
        if (ascii) {
            appendMarker(markerAscii, quint64(length));
            const qsizetype start = m_out.size();
            m_out.resize(start + length);
            char *target = m_out.data() + start;
            for (qsizetype index = 0; index < length; ++index)
                target[index] = char(units[index]);
        } else {
            appendMarker(markerUtf16, quint64(length));
            const qsizetype start = m_out.size();
            m_out.resize(start + length * 2);
            qToBigEndian<quint16>(units, length, m_out.data() + start);
        }
    }

    void writeObject(const Object &object)
    {
        switch (object.kind) {
        case Kind::Boolean:
            m_out.append(char(object.integer ? markerTrue : markerFalse));
            break;
        case Kind::Integer:
            appendInteger(object.integer);
            break;
        case Kind::Real:
            // The 3 is the exponent for eight bytes, the form used for each real.
            appendDouble(markerReal | 3, object.real);
            break;
        case Kind::Date:
            appendDouble(markerDate, object.real);
            break;
        case Kind::Data: {
            const QByteArray &data = m_datas[size_t(object.integer)];
            appendMarker(markerData, quint64(data.size()));
            m_out.append(data);
            break;
        }
        case Kind::String:
            appendString(m_texts[size_t(object.integer)]);
            break;
        case Kind::Array:
            appendMarker(markerArray, object.refsCount);
            appendRefs(object);
            break;
        case Kind::Dictionary:
            // The marker counts entries, while refsCount covers keys and values: two entries have
            // four references.
            appendMarker(markerDictionary, object.refsCount / 2);
            appendRefs(object);
            break;
        }
    }

    void appendRefs(const Object &object)
    {
        const qsizetype start = m_out.size();
        m_out.resize(start + qsizetype(object.refsCount) * m_refSize);
        char *target = m_out.data() + start;
        for (quint32 index = 0; index < object.refsCount; ++index) {
            // Object numbers are qint32, so m_refSize is at most four and the shift stays within
            // these 32 bits. Number 300 in two bytes gives 01 2C.
            const quint32 ref = quint32(m_refs[object.refsBegin + index]);
            for (int byte = m_refSize - 1; byte >= 0; --byte)
                *target++ = char(ref >> (8 * byte));
        }
    }

    std::vector<Object> m_objects;
    std::vector<QString> m_texts;
    std::vector<QByteArray> m_datas;
    std::vector<qint32> m_refs;
    QHash<QString, qint32> m_strings;
    QHash<qint64, qint32> m_integers;
    qint32 m_booleans[2] = {-1, -1};
    quint64 m_estimate = 0;
    int m_refSize = 1;
    QByteArray m_out;
};

// ---- reading ----

class Reader
{
public:
    // Keeps a pointer into bytes, not a copy, so the array must outlive the Reader.
    explicit Reader(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uchar *>(bytes.constData()))
        , m_size(quint64(bytes.size()))
    {
    }

    std::optional<QVariant> read()
    {
        // The size comes first, since the trailer is found by counting back from the end. Header
        // and trailer alone take 40 bytes.
        if (m_size < quint64(magic.size() + trailerSize)
            || std::memcmp(m_data, magic.constData(), size_t(magic.size())) != 0)
            return std::nullopt;
        const uchar *trailer = m_data + m_size - trailerSize;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_objectCount = qFromBigEndian<quint64>(trailer + 8);
        const quint64 top = qFromBigEndian<quint64>(trailer + 16);
        m_tableOffset = qFromBigEndian<quint64>(trailer + 24);
        // The widths feed shifts, divisions and table steps below, so they are held to 1 to 8
        // before use.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8 || m_objectCount == 0
            || top >= m_objectCount || m_tableOffset < quint64(magic.size()))
            return std::nullopt;
        const quint64 tableEnd = m_size - trailerSize;
        // Dividing avoids a product that a huge count could overflow: 100 table bytes at width 2
        // allow 50 objects. It also ties the three vectors below to the size of the file.
        if (m_tableOffset > tableEnd || m_objectCount > (tableEnd - m_tableOffset) / quint64(m_offsetSize))
            return std::nullopt;
        m_cache.resize(size_t(m_objectCount));
        m_state.assign(size_t(m_objectCount), Unread);
        m_expansion.resize(size_t(m_objectCount));
        // A file of 1000 bytes may expand to 1024 + 4000 = 5024 elements and to 16,777,216 +
        // 256,000 = 17,033,216 bytes of text and data.
        m_maximum = {elementAllowance + m_size * elementsPerByte,
            expandedBytesAllowance + m_size * expandedBytesPerByte};
        Expansion whole;
        return object(top, 0, whole);
    }

private:
    enum State : quint8 { Unread, Reading, Read };

    // What an object stands for once every reference in it is followed.
    struct Expansion
    {
        quint64 elements = 0;
        quint64 bytes = 0; // of texts and data
    };

    // Adds part to total; false once the total is more than a file of this size can honestly hold.
    bool grow(Expansion &total, const Expansion &part) const
    {
        total.elements += part.elements;
        total.bytes += part.bytes;
        return total.elements <= m_maximum.elements && total.bytes <= m_maximum.bytes;
    }

    quint64 sized(const uchar *at, int size) const
    {
        quint64 value = 0;
        for (int index = 0; index < size; ++index)
            value = (value << 8) | at[index];
        return value;
    }

    // The bytes of one object stay before the offset table.
    bool fits(quint64 position, quint64 length) const
    {
        // The subtraction runs only when position is not past the table, so it cannot wrap; adding
        // position and length could overflow for a length taken from the file.
        return position <= m_tableOffset && length <= m_tableOffset - position;
    }

    // The count of a string, data or container: in the marker, or in the integer after it.
    std::optional<quint64> count(quint8 marker, quint64 &position) const
    {
        const quint64 inMarker = marker & 0x0F;
        if (inMarker != 0x0F)
            return inMarker;
        if (!fits(position, 1) || (m_data[position] & 0xF0) != markerInteger)
            return std::nullopt;
        // The low bits are an exponent and can ask for up to 32768 bytes, so the size is checked
        // before anything is read.
        const int size = 1 << (m_data[position] & 0x0F);
        if (size > 8 || !fits(position + 1, quint64(size)))
            return std::nullopt;
        const quint64 value = sized(m_data + position + 1, size);
        // Moves the caller past the integer to the contents. A count held in the marker leaves
        // position as it was.
        position += 1 + quint64(size);
        return value;
    }

    // Null has no value of its own: it only stands for a missing dictionary member.
    // The object's expansion is added to into.
    std::optional<QVariant> object(quint64 index, int depth, Expansion &into, bool nullAllowed = false)
    {
        if (index >= m_objectCount || depth > maximumDepth)
            return std::nullopt;
        switch (m_state[size_t(index)]) {
        case Read:
            // A null first met as a dictionary value is cached as an invalid QVariant, and must
            // still be refused when an array or a key refers to it.
            if (!nullAllowed && !m_cache[size_t(index)].isValid())
                return std::nullopt;
            // A shared object is parsed once but charged in full at each use; this is what stops a
            // chain of doubling arrays.
            if (!grow(into, m_expansion[size_t(index)]))
                return std::nullopt;
            return m_cache[size_t(index)];
        case Reading:
            return std::nullopt; // a container that holds itself
        case Unread:
            break;
        }
        // Set before parsing, so that a reference from inside the object back to itself meets this
        // state.
        m_state[size_t(index)] = Reading;
        // The table is an array of fixed-width offsets: object 3 at width 2 is found six bytes in.
        const quint64 offset = sized(m_data + m_tableOffset + index * quint64(m_offsetSize), m_offsetSize);
        Expansion expansion {1, 0};
        auto value = parse(offset, depth, nullAllowed, expansion);
        // After a failure the state stays Reading. No caller goes on from there; the empty result
        // passes up to read.
        if (!value || !grow(into, expansion))
            return std::nullopt;
        m_state[size_t(index)] = Read;
        m_cache[size_t(index)] = *value;
        m_expansion[size_t(index)] = expansion;
        return value;
    }

    // Adds what the object holds, beyond itself, to expansion.
    std::optional<QVariant> parse(quint64 offset, int depth, bool nullAllowed, Expansion &expansion)
    {
        // An object may not start inside the header, and at least its marker must lie before the
        // offset table.
        if (offset < quint64(magic.size()) || !fits(offset, 1))
            return std::nullopt;
        const quint8 marker = m_data[offset];
        quint64 position = offset + 1;
        switch (marker & 0xF0) {
        case 0x00:
            if (marker == markerNull && nullAllowed)
                return QVariant();
            if (marker == markerFalse || marker == markerTrue)
                return QVariant(marker == markerTrue);
            return std::nullopt;
        case markerInteger: {
            const int size = 1 << (marker & 0x0F);
            if (size > 16 || !fits(position, quint64(size)))
                return std::nullopt;
            // A high half of zeros with a low half of 5 reads as 5. All ones above a negative low
            // half is the same number with its sign extended; other values do not fit 64 bits.
            if (size == 16) {
                const quint64 high = sized(m_data + position, 8);
                const quint64 low = sized(m_data + position + 8, 8);
                // Sixteen bytes are read when they hold a 64-bit signed value.
                if ((high == 0 && qint64(low) >= 0) || (high == ~quint64(0) && qint64(low) < 0))
                    return QVariant(qint64(low));
                return std::nullopt;
            }
            // One, two and four bytes are unsigned; eight bytes are signed.
            return QVariant(qint64(sized(m_data + position, size)));
        }
        case markerReal: {
            const int size = 1 << (marker & 0x0F);
            if ((size != 4 && size != 8) || !fits(position, quint64(size)))
                return std::nullopt;
            if (size == 4) {
                const quint32 bits = quint32(sized(m_data + position, 4));
                float number;
                std::memcpy(&number, &bits, sizeof number);
                return QVariant(double(number));
            }
            const quint64 bits = sized(m_data + position, 8);
            double number;
            std::memcpy(&number, &bits, sizeof number);
            return QVariant(number);
        }
        case 0x30: {
            if (marker != markerDate || !fits(position, 8))
                return std::nullopt;
            const quint64 bits = sized(m_data + position, 8);
            double seconds;
            std::memcpy(&seconds, &bits, sizeof seconds);
            // NaN and infinity have no count of milliseconds. The bound keeps the product below at
            // 1e16 or less, well inside the range of qint64.
            if (!std::isfinite(seconds) || std::abs(seconds) > 1e13)
                return std::nullopt;
            // Rounding undoes the writer's division by 1000, which leaves most milliseconds as
            // inexact binary fractions.
            return QVariant(referenceDate().addMSecs(qint64(std::llround(seconds * 1000.0))));
        }
        case markerData: {
            const auto length = count(marker, position);
            if (!length || !fits(position, *length))
                return std::nullopt;
            expansion.bytes += *length;
            return QVariant(
                QByteArray(reinterpret_cast<const char *>(m_data + position), qsizetype(*length)));
        }
        case markerAscii: {
            const auto length = count(marker, position);
            if (!length || !fits(position, *length))
                return std::nullopt;
            // Bytes from 0x80 up are not refused in an ASCII object; they are read as Latin-1.
            expansion.bytes += *length;
            return QVariant(
                QString::fromLatin1(reinterpret_cast<const char *>(m_data + position), qsizetype(*length)));
        }
        // Only read, as the writer uses ASCII and UTF-16. The count is in bytes, not characters.
        case markerUtf8: {
            const auto length = count(marker, position);
            if (!length || !fits(position, *length))
                return std::nullopt;
            expansion.bytes += *length;
            return QVariant(
                QString::fromUtf8(reinterpret_cast<const char *>(m_data + position), qsizetype(*length)));
        }
        case markerUtf16: {
            const auto length = count(marker, position);
            // The count is in 16-bit units, so it is tested against half the range before it is
            // doubled.
            if (!length || *length > std::numeric_limits<quint64>::max() / 2 || !fits(position, *length * 2))
                return std::nullopt;
            expansion.bytes += *length * 2;
            QString text(qsizetype(*length), Qt::Uninitialized);
            qFromBigEndian<quint16>(m_data + position, qsizetype(*length), text.data());
            return QVariant(text);
        }
        case markerArray:
        // A set is read as a list, and would be written back as an array.
        case markerSet: {
            const auto length = count(marker, position);
            // The first test caps the count by the file's size, so the product with the reference
            // width cannot overflow, and the reservation below stays in proportion to the file.
            if (!length || *length > m_tableOffset || !fits(position, *length * quint64(m_refSize)))
                return std::nullopt;
            QVariantList list;
            list.reserve(qsizetype(*length));
            for (quint64 item = 0; item < *length; ++item) {
                // Each child adds to this array's own expansion, so an oversized array is given up
                // midway, not after its last element.
                auto value = object(
                    sized(m_data + position + item * quint64(m_refSize), m_refSize), depth + 1, expansion);
                if (!value)
                    return std::nullopt;
                list.append(std::move(*value));
            }
            return QVariant(std::move(list));
        }
        case markerDictionary: {
            const auto length = count(marker, position);
            if (!length || *length > m_tableOffset || !fits(position, *length * 2 * quint64(m_refSize)))
                return std::nullopt;
            QVariantMap map;
            // The values start after the last key: with three entries and one-byte references, key
            // 1 is at position + 1 and its value at position + 4.
            const quint64 values = position + *length * quint64(m_refSize);
            // When a key occurs twice, the later value that is not null replaces the earlier one.
            for (quint64 entry = 0; entry < *length; ++entry) {
                const auto key = object(
                    sized(m_data + position + entry * quint64(m_refSize), m_refSize), depth + 1, expansion);
                // Keys must be texts; null is not allowed here, so a null key fails the file.
                if (!key || key->metaType().id() != QMetaType::QString)
                    return std::nullopt;
                auto value = object(sized(m_data + values + entry * quint64(m_refSize), m_refSize), depth + 1,
                    expansion, true);
                if (!value)
                    return std::nullopt;
                // A null member reads as a missing one.
                if (value->isValid())
                    map.insert(key->toString(), std::move(*value));
            }
            return QVariant(std::move(map));
        }
        default:
            return std::nullopt;
        }
    }

    const uchar *m_data;
    quint64 m_size;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_tableOffset = 0;
    // These three vectors are indexed by object number and sized once in read.
    std::vector<QVariant> m_cache;
    std::vector<State> m_state;
    std::vector<Expansion> m_expansion;
    Expansion m_maximum;
};

} // namespace

std::optional<QByteArray> PropertyListCodec::encode(const QVariant &value)
{
    // A fresh Writer for each call, since its tables and output are not reset.
    return Writer().write(value);
}

std::optional<QVariant> PropertyListCodec::decode(const QByteArray &data)
{
    return Reader(data).read();
}
