/*
 * Checks a binary property list codec from both sides: what it writes is read back by itself, by
 * Python's plistlib and by libplist, and what it reads comes from fixture files or from objects
 * put together byte by byte. Encoding and decoding both report refusal through an empty optional,
 * which is what the negative tests look for. Hand-made files carry structures such as cycles,
 * references past the end, lengths beyond the file and tiny files that expand enormously. The
 * tests share no state, so one can run without the others.
 */
#include "platform/PropertyListCodec.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <plist/plist.h>

namespace {

QByteArray fixture(const QString &name)
{
    // The directory macro must expand to a string literal, because it is joined to the rest of the
    // path at compile time.
    QFile file(QStringLiteral(BRISMA_TEST_DATA_DIR "/store/") + name);
    // A missing fixture ends the whole run. QVERIFY cannot be used here, since on failure it
    // returns without a value and this function has to return bytes.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// What Python's standard decoder makes of a file, as JSON: dictionaries as [key, value] pairs
// in file order, data as {"data": hex}, reals as {"real": x}.
const char *const plistlibDump = R"(
import json, plistlib, sys
def conv(x):
    if isinstance(x, bytes): return {"data": x.hex()}
    if isinstance(x, dict): return [[k, conv(v)] for k, v in x.items()]
    if isinstance(x, list): return [conv(i) for i in x]
    if isinstance(x, float): return {"real": x}
    return x
with open(sys.argv[1], "rb") as f:
    print(json.dumps(conv(plistlib.load(f)), ensure_ascii=False, separators=(",", ":")))
)";

// A file from hand-made objects: each entry is one object's bytes; references are one byte.
QByteArray handMade(const QList<QByteArray> &objects, quint64 top = 0)
{
    // Offsets count from the start of the file, magic included, so object 0 sits at offset 8.
    QByteArray file("bplist00");
    QByteArray offsets;
    for (const QByteArray &object : objects) {
        // An offset is cut to one byte, so each object must start below 256. The 60-link chain of
        // width 2 puts its last object at 8 + 60 * 3 = 188, which still fits.
        offsets.append(char(file.size()));
        file.append(object);
    }
    const quint64 tableOffset = quint64(file.size());
    file.append(offsets);
    QByteArray trailer(32, '\0');
    // Bytes 6 and 7 give the width of an offset and of a reference, one byte each. After them come
    // three big-endian 64-bit numbers: the object count, the index of the top object and the
    // position of the offset table.
    trailer[6] = 1;
    trailer[7] = 1;
    qToBigEndian<quint64>(quint64(objects.size()), trailer.data() + 8);
    // The index is written without a check against the object count, which lets a row point it
    // past the last object.
    qToBigEndian<quint64>(top, trailer.data() + 16);
    qToBigEndian<quint64>(tableOffset, trailer.data() + 24);
    return file + trailer;
}

// Objects 0 .. links-1 are arrays that each hold the next object `width` times; the last is
// the value at the bottom. Tiny on disk, `width` to the power `links` elements when expanded.
QByteArray sharedChain(int links, int width, const QByteArray &bottom = QByteArray("\x09"))
{
    QList<QByteArray> objects;
    // An array marker keeps its count in the low four bits, and 15 there announces a separate
    // count, so width must stay at 14 or below. With width 2, object 0 becomes A2 01 01: two
    // references to object 1.
    for (int link = 0; link < links; ++link)
        objects.append(char(0xA0 | width) + QByteArray(width, char(link + 1)));
    objects.append(bottom);
    return handMade(objects);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for its namesake, which then runs once per row.
class TestPropertyListCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesWhatAStandardEncoderWrote_data();
    void decodesWhatAStandardEncoderWrote();
    void standardDecoderReadsWhatWeWrite_data();
    void standardDecoderReadsWhatWeWrite();
    void roundTripKeepsValueAndType_data();
    void roundTripKeepsValueAndType();
    void anotherImplementationReadsAndRewritesIt_data();
    void anotherImplementationReadsAndRewritesIt();
    void refusesValuesWithoutAPropertyListForm_data();
    void refusesValuesWithoutAPropertyListForm();
    void refusesMalformedBytes_data();
    void refusesMalformedBytes();
    void survivesDamagedFiles();
    void nullMemberReadsAsMissing();
    void sharedTextsOfARealHistoryDecode();
};

// The keys name members of the top dictionary in scalars.bplist, so fixture and rows have to
// change together. Integers are expected as qint64 whatever their width in the file.
void TestPropertyListCodec::decodesWhatAStandardEncoderWrote_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("true") << "yes" << QVariant(true);
    QTest::newRow("false") << "no" << QVariant(false);
    QTest::newRow("zero") << "zero" << QVariant(qint64(0));
    QTest::newRow("one-byte integer") << "byte" << QVariant(qint64(255));
    QTest::newRow("four-byte integer") << "wide" << QVariant(qint64(65536));
    QTest::newRow("eight-byte integer") << "large" << QVariant(qint64(1) << 40);
    QTest::newRow("negative integer") << "negative" << QVariant(qint64(-1));
    QTest::newRow("real") << "half" << QVariant(1.5);
    QTest::newRow("ascii string") << "ascii" << QVariant(QStringLiteral("plain text"));
    // The emoji takes two UTF-16 units. The format counts units and not characters, so mixing up
    // the two would cut the text short.
    QTest::newRow("string outside ascii, with an astral emoji")
        << "unicode" << QVariant(QStringLiteral(u"Caf\u00e9 \u2615 \U0001F3A8 \u65e5\u672c"));
    QTest::newRow("empty string") << "empty" << QVariant(QString(""));
    // The explicit length is needed because the data begins with a zero byte, where a plain C
    // string would end.
    QTest::newRow("data") << "bytes" << QVariant(QByteArray("\x00\x01\xfe\xff", 4));
    QTest::newRow("mixed array") << "list" << QVariant(QVariantList {qint64(1), QStringLiteral("two"), 3.0});
    QTest::newRow("nested dictionary")
        << "nested"
        << QVariant(QVariantMap {{"inner", QVariantList {true, QVariantMap {{"deep", "value"}}}}});
}

void TestPropertyListCodec::decodesWhatAStandardEncoderWrote()
{
    QFETCH(QString, key);
    QFETCH(QVariant, expected);

    const auto decoded = PropertyListCodec::decode(fixture("scalars.bplist"));
    QVERIFY(decoded.has_value());
    // A top value that is no dictionary turns into an empty map here and then fails on the missing
    // key.
    const QVariantMap root = decoded->toMap();
    QVERIFY(root.contains(key));
    const QVariant value = root.value(key);
    // The type is checked apart from the value because QVariant compares numbers across types: an
    // int 255 equals a qint64 255.
    QCOMPARE(value.metaType(), expected.metaType());
    QCOMPARE(value, expected);
}

void TestPropertyListCodec::standardDecoderReadsWhatWeWrite_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expectedJson");

    // The script prints a dictionary as a list of pairs, so another key order would give another
    // text.
    QTest::newRow("ordered dictionary keeps its key order")
        << QVariant::fromValue(PropertyListCodec::Dictionary {{"cfgScale", qint64(7)},
               {"egine", "Stable Diffusion v1.5"}, {"height", 512}, {"isDraft", false}})
        << R"([["cfgScale",7],["egine","Stable Diffusion v1.5"],["height",512],["isDraft",false]])";
    // Integers of one, two and four bytes are read as unsigned and those of eight bytes as signed.
    // A -1 stored in one byte would come back as 255, so negative numbers need the full eight.
    QTest::newRow("integers of every width, negative ones signed")
        << QVariant(QVariantList {0, 255, 256, 65536, qint64(1) << 40, -1, qint64(-1700000000123)})
        << "[0,255,256,65536,1099511627776,-1,-1700000000123]";
    // These values are exact in binary, so their printed digits are predictable. The 0.0 must
    // arrive tagged as a real, not as the integer 0.
    QTest::newRow("reals keep their fraction") << QVariant(QVariantList {1700000000.125, 0.0, -2.5})
                                               << R"([{"real":1700000000.125},{"real":0.0},{"real":-2.5}])";
    QTest::newRow("text outside ascii, astral emoji included")
        << QVariant(QStringList {QStringLiteral(u"Caf\u00e9 \U0001F3A8"), "", "plain"})
        << QStringLiteral(u"[\"Caf\u00e9 \U0001F3A8\",\"\",\"plain\"]");
    QTest::newRow("data inside a dictionary")
        << QVariant(QVariantMap {{"blob", QByteArray("\x00\xff", 2)}}) << R"([["blob",{"data":"00ff"}]])";
    // Lengths up to 14 fit in the marker, and from 15 on a separate integer holds them. Both long
    // texts are 15 UTF-16 units and the list has 16 entries, so the ASCII, UTF-16 and array forms
    // each take that path.
    QTest::newRow("long list with long and repeated texts, written once each")
        << QVariant(QStringList {"fifteen chars!!",
               QStringLiteral(u"\u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9"), "a", "a", "a", "a",
               "a", "a", "a", "a", "a", "a", "a", "a", "a", "a"})
        << QStringLiteral(u"[\"fifteen chars!!\",\"\u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9 "
                          u"\u00e9t\u00e9\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\","
                          u"\"a\",\"a\",\"a\",\"a\",\"a\",\"a\"]");
    // In the second text the emoji's own surrogate pair must survive, while the unpaired low
    // surrogate after it is replaced.
    QTest::newRow("a lone surrogate is written as the replacement character")
        << QVariant(QStringList {QString(QChar(0xD800)), QStringLiteral(u"a\U0001F3A8") + QChar(0xDC00)})
        << QStringLiteral(u"[\"\uFFFD\",\"a\U0001F3A8\uFFFD\"]");
    // Sharing must not show in the result: both dictionaries come back whole.
    QTest::newRow("repeated dictionaries share their keys")
        << QVariant(QVariantList {QVariantMap {{"prompt", "same"}}, QVariantMap {{"prompt", "same"}}})
        << R"([[["prompt","same"]],[["prompt","same"]]])";
}

void TestPropertyListCodec::standardDecoderReadsWhatWeWrite()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expectedJson);

    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");

    const auto encoded = PropertyListCodec::encode(value);
    QVERIFY(encoded.has_value());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("value.bplist"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(*encoded);
    // Closing flushes the buffered bytes, which have to be on disk before Python opens the file.
    file.close();

    QProcess process;
    // With -c the script itself is argument 0, so the path arrives as sys.argv[1]. If plistlib
    // rejects the file, the uncaught exception gives a non-zero exit code.
    process.start(python, {QStringLiteral("-c"), QString::fromUtf8(plistlibDump), path});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), expectedJson);
}

void TestPropertyListCodec::roundTripKeepsValueAndType_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");

    // The expected column is separate because decoding does not restore the narrower or ordered
    // types that encoding accepts.
    QTest::newRow("int widens to qint64") << QVariant(int(-42)) << QVariant(qint64(-42));
    QTest::newRow("largest signed integer")
        << QVariant(std::numeric_limits<qint64>::max()) << QVariant(std::numeric_limits<qint64>::max());
    QTest::newRow("smallest signed integer")
        << QVariant(std::numeric_limits<qint64>::min()) << QVariant(std::numeric_limits<qint64>::min());
    QTest::newRow("bool is not an integer") << QVariant(true) << QVariant(true);
    QTest::newRow("real") << QVariant(0.1) << QVariant(0.1);
    QTest::newRow("empty list") << QVariant(QVariantList {}) << QVariant(QVariantList {});
    QTest::newRow("empty data") << QVariant(QByteArray()) << QVariant(QByteArray());
    // Dates are stored as a floating-point count of seconds, in which half a second is exact, so
    // the 500 ms can be compared without rounding.
    const QDateTime date(QDate(2024, 2, 29), QTime(13, 14, 15, 500), Qt::UTC);
    QTest::newRow("date") << QVariant(date) << QVariant(date);
    QVariantList manyRepeats;
    QVariantMap wideDictionary;
    // The list repeats its texts every seven entries, so index 7 is "prompt 0" again. The 300
    // distinct keys need more than 256 objects, too many for one-byte references.
    for (int index = 0; index < 300; ++index) {
        manyRepeats.append(QStringLiteral("prompt %1").arg(index % 7));
        wideDictionary.insert(QStringLiteral("key %1").arg(index), qint64(index % 3));
    }
    QTest::newRow("300 entries, seven distinct texts") << QVariant(manyRepeats) << QVariant(manyRepeats);
    QTest::newRow("dictionary of 300 keys") << QVariant(wideDictionary) << QVariant(wideDictionary);
    // A length of 70000 no longer fits in two bytes, so the count after the marker has to be a
    // four-byte integer.
    const QByteArray blob(70000, '\x5a');
    QTest::newRow("data longer than 65535 bytes") << QVariant(blob) << QVariant(blob);
    QTest::newRow("ordered dictionary reads back as a map")
        << QVariant::fromValue(PropertyListCodec::Dictionary {{"b", 1}, {"a", "x"}})
        << QVariant(QVariantMap {{"a", "x"}, {"b", qint64(1)}});
}

void TestPropertyListCodec::roundTripKeepsValueAndType()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);

    const auto encoded = PropertyListCodec::encode(value);
    QVERIFY(encoded.has_value());
    const auto decoded = PropertyListCodec::decode(*encoded);
    QVERIFY(decoded.has_value());
    QCOMPARE(decoded->metaType(), expected.metaType());
    QCOMPARE(*decoded, expected);
}

void TestPropertyListCodec::anotherImplementationReadsAndRewritesIt_data()
{
    // This call also adds the two columns, so the same rows serve both tests and a new row there
    // is checked against libplist too.
    roundTripKeepsValueAndType_data();
}

// libplist parses what we wrote and writes it again its own way; we read that back.
void TestPropertyListCodec::anotherImplementationReadsAndRewritesIt()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);

    const auto encoded = PropertyListCodec::encode(value);
    QVERIFY(encoded.has_value());
    plist_t parsed = nullptr;
    // Success is judged by the pointer, which stays null unless libplist stores a tree in it.
    plist_from_bin(encoded->constData(), uint32_t(encoded->size()), &parsed);
    QVERIFY(parsed);
    char *rewritten = nullptr;
    uint32_t length = 0;
    plist_to_bin(parsed, &rewritten, &length);
    // The tree is released before the next check, because a failing QVERIFY leaves the function at
    // once and would leak it.
    plist_free(parsed);
    QVERIFY(rewritten);
    // QByteArray makes its own copy, so the buffer can go back to libplist's matching free
    // function right after.
    const QByteArray theirs(rewritten, qsizetype(length));
    plist_to_bin_free(rewritten);

    const auto decoded = PropertyListCodec::decode(theirs);
    QVERIFY(decoded.has_value());
    QCOMPARE(*decoded, expected);
}

void TestPropertyListCodec::refusesValuesWithoutAPropertyListForm_data()
{
    QTest::addColumn<QVariant>("value");

    QTest::newRow("no value") << QVariant();
    // One value without a form refuses the whole container; the entry is not dropped silently.
    QTest::newRow("no value inside a list") << QVariant(QVariantList {1, QVariant()});
    QTest::newRow("no value inside a dictionary") << QVariant(QVariantMap {{"key", QVariant()}});
    // This is 2^64 - 1, while the largest integer accepted in the round-trip rows is 2^63 - 1.
    QTest::newRow("unsigned beyond the signed range") << QVariant(std::numeric_limits<qulonglong>::max());
    QTest::newRow("type without a form") << QVariant(QPoint(1, 2));
}

void TestPropertyListCodec::refusesValuesWithoutAPropertyListForm()
{
    QFETCH(QVariant, value);
    QVERIFY(!PropertyListCodec::encode(value).has_value());
}

void TestPropertyListCodec::refusesMalformedBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut short by a standard writer's crash") << fixture("truncated.bplist");
    // Eight bytes cannot hold the 32-byte trailer, so the length has to be checked before the
    // trailer is read.
    QTest::newRow("magic only") << QByteArray("bplist00");
    QTest::newRow("xml property list")
        << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><string>x</string></plist>");
    QTest::newRow("text") << QByteArray("not a property list at all");
    QTest::newRow("array that holds itself") << handMade({QByteArray("\xA1\x00", 2)});
    // Object 0 has key 1 and value 2, and object 2 has key 1 and value 0, so following the values
    // would never end.
    QTest::newRow("dictionaries that hold each other")
        << handMade({QByteArray("\xD1\x01\x02", 3), QByteArray("\x51k"), QByteArray("\xD1\x01\x00", 3)});
    QTest::newRow("reference past the last object") << handMade({QByteArray("\xA1\x05", 2)});
    // Marker 4F takes its length from the integer that follows, 11 FF FF, which claims 65535
    // bytes.
    QTest::newRow("data longer than the file") << handMade({QByteArray("\x4F\x11\xFF\xFF", 4)});
    // The claimed length is 2^63 - 1 units of two bytes each, so doubling it in 64-bit signed
    // arithmetic would overflow before any comparison with the file size.
    QTest::newRow("text longer than the file")
        << handMade({QByteArray("\x6F\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10)});
    QTest::newRow("dictionary key that is no text")
        << handMade({QByteArray("\xD1\x01\x01", 3), QByteArray("\x10\x01", 2)});
    QTest::newRow("top object past the end") << handMade({QByteArray("\x09")}, 3);
    QTest::newRow("unknown marker") << handMade({QByteArray("\xF0")});
    // Expanded, this would be 2^60 elements from 61 objects. There is no cycle, so looking for
    // cycles alone would not stop it.
    QTest::newRow("arrays sharing the next one twice, sixty links down") << sharedChain(60, 2);
    // Here the depth is small, but 14^4 = 38416 copies of a 14-letter text come out of a file of
    // little more than a hundred bytes.
    QTest::newRow("arrays sharing the next one fourteen times, four links down")
        << sharedChain(4, 14, QByteArray("\x5Eprompt text he"));
    // With width 1 nothing multiplies, so the nesting depth is the sole reason to refuse this one.
    QTest::newRow("nested deeper than any value of ours") << sharedChain(70, 1);
    // Expanded, this is 1000 * 100000 = 100 million characters. The shared history further down
    // comes to 40 million and must still decode.
    QStringList bulky(1000, QString(100000, QLatin1Char('x')));
    QTest::newRow("one long text shared a thousand times")
        << PropertyListCodec::encode(QVariant(bulky)).value_or(QByteArray());
}

void TestPropertyListCodec::survivesDamagedFiles()
{
    const QByteArray whole = fixture("prompt_history.bplist");
    // The intact file has to decode first, or the refusals below would prove nothing.
    QVERIFY(PropertyListCodec::decode(whole).has_value());
    // Every file cut short is refused: the trailer is what tells where everything is.
    for (qsizetype length = 0; length < whole.size(); ++length)
        QVERIFY2(
            !PropertyListCodec::decode(whole.left(length)).has_value(), qPrintable(QString::number(length)));
    // A damaged byte anywhere either is refused or still gives values that can be written back.
    for (qsizetype position = 0; position < whole.size(); ++position) {
        // Each replacement goes into a fresh copy, so exactly one position is altered at a time.
        for (const char replacement : {'\x00', '\x0F', '\x7F', '\xFF'}) {
            QByteArray damaged = whole;
            damaged[position] = replacement;
            // An invalid QVariant may come out of a successful decode and has no encoded form, so
            // it is let through here.
            if (const auto decoded = PropertyListCodec::decode(damaged))
                QVERIFY(PropertyListCodec::encode(*decoded).has_value() || !decoded->isValid());
        }
    }
}

void TestPropertyListCodec::refusesMalformedBytes()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!PropertyListCodec::decode(bytes).has_value());
}

void TestPropertyListCodec::nullMemberReadsAsMissing()
{
    // In a dictionary all key references come before the value references: D2 01 02 03 04 pairs
    // key 1 with value 3 and key 2 with value 4. So k is null and dropped, while j stays true.
    const auto decoded = PropertyListCodec::decode(handMade({QByteArray("\xD2\x01\x02\x03\x04", 5),
        QByteArray("\x51k"), QByteArray("\x51j"), QByteArray("\x00", 1), QByteArray("\x09")}));
    QVERIFY(decoded.has_value());
    QCOMPARE(*decoded, QVariant(QVariantMap {{"j", true}}));
    // Anywhere else a null is refused.
    QVERIFY(!PropertyListCodec::decode(handMade({QByteArray("\xA1\x01", 2), QByteArray("\x00", 1)})));
}

void TestPropertyListCodec::sharedTextsOfARealHistoryDecode()
{
    // The same long prompt sent again and again: one text, shared by every entry.
    QVariantList history;
    // Expanded, the prompts come to 20000 * 2000 = 40 million characters, so the limits on shared
    // objects must leave room for this much honest repetition.
    const QString prompt(2000, QLatin1Char('p'));
    for (int entry = 0; entry < 20000; ++entry)
        history.append(QVariantMap {
            {"id", qint64(1700000000 + entry)}, {"prompt", prompt}, {"timeStamp", 1700000000.5 + entry}});
    const auto encoded = PropertyListCodec::encode(QVariant(history));
    QVERIFY(encoded.has_value());
    const auto decoded = PropertyListCodec::decode(*encoded);
    QVERIFY(decoded.has_value());
    QCOMPARE(*decoded, QVariant(history));
    // A chain well inside the bounds still reads.
    QCOMPARE(PropertyListCodec::decode(sharedChain(6, 2)).value_or(QVariant()).toList().size(), 2);
}

// The codec needs no window system, so a core application is enough. The moc file is included
// because the Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(TestPropertyListCodec)
#include "tst_PropertyListCodec.moc"
