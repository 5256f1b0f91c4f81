/*
 * Feeds literal JSON to JsonReader::decodeDocument and checks what decodes, which values come out
 * and how a fault is worded. The type rules of five formats run through one table, where a format
 * name in the row selects the C++ type to decode into. The other tests look at decoded values, at
 * the helpers that pick prompt texts and group modifiers, and at a cached category written out and
 * read back. The tests share no state, so they can run in any order.
 */
#include "core/model/CutOutModel.h"
#include "core/model/EnhancerData.h"
#include "core/model/JsonReader.h"
#include "core/model/ModifierObject.h"
#include "core/model/RandomPrompts.h"
#include "core/model/StabilityIdeasFromAPIModel.h"
#include "core/model/StyleDataModel.h"

#include <QJsonDocument>
#include <QTest>

// Decoding of every reply format by the shared type rules, and the modifier grouping.
class TestServiceFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generationReplyWithTextParameters();
    void decodability_data();
    void decodability();
    void stylesDefaultMissingMembersToEmpty();
    void randomPromptsSkipObjectsWithoutPrompt();
    void modifiersGroupByFirstAppearance();
    void modifierCacheRoundTrip();
    void faultIsDescribedWithItsPath();
};

void TestServiceFormats::generationReplyWithTextParameters()
{
    const QByteArray body = R"({"success": true, "msg": null, "unknown": [1, 2],
        "images": [{"url": "https://cdn.example/1.png", "data": {"seed": "42", "cfg_scale": "7"}}]})";
    const auto reply = JsonReader::decodeDocument<CutOutModel>(body);
    // QVERIFY leaves the test on failure, so the dereferences below only run on a decoded reply.
    QVERIFY(reply);
    QCOMPARE(reply->success, true);
    // A null member (msg) and an absent one (code, error) both end up as an empty optional, and
    // the unknown member is passed over.
    QVERIFY(!reply->msg && !reply->code && !reply->error);
    QCOMPARE(reply->images->size(), 1);
    const StabilityImages &image = reply->images->first();
    QCOMPARE(image.url, QStringLiteral("https://cdn.example/1.png"));
    QVERIFY(!image.date);
    StabilityImageData expected;
    expected.seed = QStringLiteral("42");
    expected.cfgScale = QStringLiteral("7");
    // Comparing the whole struct also proves that parameters absent from the reply keep their
    // default values.
    QCOMPARE(image.data, expected);
}

// One row per type rule: which reply, and whether the whole of it decodes.
void TestServiceFormats::decodability_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("decodes");

    // One wrong value deep inside an image rejects the whole reply. Parameters such as seed are
    // accepted as text only.
    QTest::newRow("generation: seed as a number")
        << "generation" << QByteArray(R"({"success":true,"images":[{"data":{"seed":42}}]})") << false;
    QTest::newRow("generation: every member null")
        << "generation"
        << QByteArray(R"({"code":null,"data":null,"msg":null,"time":null,"success":null,"url":null,)"
                      R"("images":null,"error":null})")
        << true;
    // 1767604023000 is far above 2147483647, the largest 32-bit signed integer, so time needs a
    // wider type.
    QTest::newRow("generation: large integers")
        << "generation" << QByteArray(R"({"time":1767604023000,"code":200})") << true;
    // A fraction is refused rather than cut down to 200.
    QTest::newRow("generation: code with a fraction")
        << "generation" << QByteArray(R"({"code":200.5})") << false;
    // Nothing is converted between types: neither the text "true" nor the number 1 passes for a
    // boolean.
    QTest::newRow("generation: success as text")
        << "generation" << QByteArray(R"({"success":"true"})") << false;
    QTest::newRow("generation: success as a number")
        << "generation" << QByteArray(R"({"success":1})") << false;
    QTest::newRow("generation: msg as a number") << "generation" << QByteArray(R"({"msg":5})") << false;
    QTest::newRow("generation: date as text")
        << "generation" << QByteArray(R"({"images":[{"date":"1767604023"}]})") << false;
    QTest::newRow("generation: images is an object")
        << "generation" << QByteArray(R"({"images":{}})") << false;
    // Null is accepted for the images member itself but not for an element of the list.
    QTest::newRow("generation: a null image") << "generation" << QByteArray(R"({"images":[null]})") << false;
    QTest::newRow("generation: top level is an array") << "generation" << QByteArray("[]") << false;
    QTest::newRow("generation: not JSON") << "generation" << QByteArray("<html>busy</html>") << false;
    QTest::newRow("generation: truncated") << "generation" << QByteArray(R"({"success":true,)") << false;
    QTest::newRow("styles: icon as a number")
        << "styles" << QByteArray(R"([{"name":"A","iconUrl":3}])") << false;
    QTest::newRow("styles: top level is an object") << "styles" << QByteArray(R"({"name":"A"})") << false;
    QTest::newRow("styles: empty list") << "styles" << QByteArray("[]") << true;
    QTest::newRow("enhancers: complete")
        << "enhancers" << QByteArray(R"([{"name":"n","prompt":"p","category":"c","extra":1}])") << true;
    // The first element is complete, yet the second one's missing category fails the whole list
    // instead of being dropped.
    QTest::newRow("enhancers: category missing")
        << "enhancers"
        << QByteArray(R"([{"name":"n","prompt":"p","category":"c"},{"name":"n","prompt":"p"}])") << false;
    // Enhancers are stricter than styles, where a null name is read as empty text.
    QTest::newRow("enhancers: name null")
        << "enhancers" << QByteArray(R"([{"name":null,"prompt":"p","category":"c"}])") << false;
    QTest::newRow("random prompts: prompt as a number")
        << "prompts" << QByteArray(R"([{"prompt":7}])") << false;
    // Each value in these objects has to be text, so a null in a member nobody asked for still
    // fails the list.
    QTest::newRow("random prompts: other member null")
        << "prompts" << QByteArray(R"([{"prompt":"a","tag":null}])") << false;
    QTest::newRow("random prompts: an element is text") << "prompts" << QByteArray(R"(["a fox"])") << false;
    // Ideas carry their numbers as text, the reverse of what the names suggest, and a null imgSrc
    // is allowed.
    QTest::newRow("ideas: numbers given as text")
        << "ideas" << QByteArray(R"([{"cfgScale":"7","seed":"1","width":"512","imgSrc":null}])") << true;
    QTest::newRow("ideas: width as a number") << "ideas" << QByteArray(R"([{"width":512}])") << false;
}

void TestServiceFormats::decodability()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, body);
    QFETCH(bool, decodes);

    // Starts empty and must stay so on success, because the last comparison expects text exactly
    // when decoding fails.
    QString error;
    bool decoded = false;
    // The target type is a template argument fixed at compile time, so each format needs its own
    // branch. A mistyped format name ends in QFAIL; otherwise it would pass as a body that does
    // not decode.
    if (format == QLatin1String("generation"))
        decoded = JsonReader::decodeDocument<CutOutModel>(body, &error).has_value();
    else if (format == QLatin1String("styles"))
        decoded = JsonReader::decodeDocument<QList<StyleDataModel>>(body, &error).has_value();
    else if (format == QLatin1String("enhancers"))
        decoded = JsonReader::decodeDocument<QList<EnhancerData>>(body, &error).has_value();
    else if (format == QLatin1String("prompts"))
        decoded = JsonReader::decodeDocument<QList<StringDictionary>>(body, &error).has_value();
    else if (format == QLatin1String("ideas"))
        decoded = JsonReader::decodeDocument<QList<StabilityIdeasFromAPIModel>>(body, &error).has_value();
    else
        QFAIL("unknown format");
    QCOMPARE(decoded, decodes);
    // A failure always says why, for the development log.
    QCOMPARE(error.isEmpty(), decodes);
}

void TestServiceFormats::stylesDefaultMissingMembersToEmpty()
{
    const auto styles = JsonReader::decodeDocument<QList<StyleDataModel>>(
        R"([{"name":"Oil"}, {"name":null,"prompt":" oil painting","iconUrl":"https://x/i.png"}])");
    QVERIFY(styles);
    QCOMPARE(styles->size(), 2);
    // The members are given by position: icon address, name, prompt. The extra parentheses keep
    // the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(styles->at(0), (StyleDataModel {QString(), QStringLiteral("Oil"), QString()}));
    // The null name becomes empty, and the leading space of the prompt is kept, not trimmed.
    QCOMPARE(styles->at(1),
        (StyleDataModel {QStringLiteral("https://x/i.png"), QString(), QStringLiteral(" oil painting")}));
}

void TestServiceFormats::randomPromptsSkipObjectsWithoutPrompt()
{
    const auto reply = JsonReader::decodeDocument<QList<StringDictionary>>(
        R"([{"prompt":"a red fox"},{"title":"no prompt here"},{"prompt":"a blue whale","id":"3"}])");
    QVERIFY(reply);
    // The object with only a title decodes, since its value is text. It is promptTexts() that
    // leaves it out, while the others keep their order.
    QCOMPARE(RandomPrompts::promptTexts(*reply), QStringList({"a red fox", "a blue whale"}));
}

// Entries with the same category are gathered even when they are not neighbours. The categories A,
// B, A, C give three groups, with entries 0 and 2 together in the first because A is seen first.
void TestServiceFormats::modifiersGroupByFirstAppearance()
{
    const QList<EnhancerData> catalogue {
        {"one", "p1", "A"}, {"two", "p2", "B"}, {"three", "p3", "A"}, {"four", "p4", "C"}};
    const QList<ModifierObject> categories = ModifierObject::grouped(catalogue);
    QCOMPARE(categories.size(), 3);
    QCOMPARE(categories[0].modifierCategory, (QList<EnhancerData> {catalogue[0], catalogue[2]}));
    QCOMPARE(categories[1].modifierCategory, (QList<EnhancerData> {catalogue[1]}));
    QCOMPARE(categories[2].modifierCategory, (QList<EnhancerData> {catalogue[3]}));
    // Freshly grouped categories start closed and with nothing selected.
    for (const ModifierObject &category : categories) {
        QVERIFY(!category.isOpen);
        QVERIFY(category.selectedCell.isEmpty());
    }
    QVERIFY(ModifierObject::grouped({}).isEmpty());
}

// Writes a category with toJson() and decodes it again; the two must be equal. The body at the end
// leaves out selectedCell and has to be refused.
void TestServiceFormats::modifierCacheRoundTrip()
{
    ModifierObject category;
    // An open category with a selection differs from what grouped() hands out, so losing either
    // value would show in the comparison.
    category.isOpen = true;
    category.modifierCategory = {{"Vivid", "vivid colours", "Colour"}, {"Muted", "muted colours", "Colour"}};
    category.selectedCell = {1, 0};
    // The cache is read as a list, so even a single category is wrapped in an array.
    const QByteArray encoded = QJsonDocument(QJsonArray {category.toJson()}).toJson();
    const auto decoded = JsonReader::decodeDocument<QList<ModifierObject>>(encoded);
    QVERIFY(decoded);
    QCOMPARE(decoded->first(), category);

    // Every member of a cached category is required.
    QVERIFY(
        !JsonReader::decodeDocument<QList<ModifierObject>>(R"([{"isOpen":false,"modifierCategory":[]}])"));
}

void TestServiceFormats::faultIsDescribedWithItsPath()
{
    QString error;
    QVERIFY(!JsonReader::decodeDocument<CutOutModel>(R"({"images":[{}, {"data":{"seed":42}}]})", &error));
    // List positions in the path count from zero: the empty first image is images.0 and decodes,
    // the faulty one is images.1.
    QCOMPARE(error, QStringLiteral("images.1.data.seed: expected a string, found a number"));
}

QTEST_GUILESS_MAIN(TestServiceFormats)
#include "tst_ServiceFormats.moc"
