/*
 * Checks how a PromptStabilityData project is made from a reply, from an idea and from a property
 * list, and how it is encoded again. Replies and ideas carry their numbers as text, so the tests
 * fix which texts count as numbers and which default stands in for the rest. Property lists are
 * treated more strictly: a missing key gives the default, but a value of the wrong type makes the
 * whole project undecodable. New objects get identifiers of their own, so whole-value comparisons
 * either build the expected project with the same _id or copy the identifiers over with
 * withIdsOf(). The names egine and propmt are also keys of the stored form, so a changed spelling
 * would no longer match saved data.
 */
#include "core/model/CutOutModel.h"
#include "core/model/PromptStabilityData.h"
#include "core/model/StabilityIdeasFromAPIModel.h"

#include <QTest>

namespace {

using Text = std::optional<QString>;

// Leaving out the last argument gives a picture without parameters, the case in which a project
// keeps its default settings.
StabilityImages picture(
    const QString &url, std::optional<qint64> date, std::optional<StabilityImageData> data = {})
{
    StabilityImages image;
    image.url = url;
    image.date = date;
    image.data = std::move(data);
    return image;
}

QStringList urlsOf(const PromptStabilityData &project)
{
    QStringList urls;
    for (const ResultImage &image : project.resultImages)
        urls.append(image.url.value_or(QStringLiteral("<none>")));
    return urls;
}

// Gives the decoded copy the identifiers of the original, so that the rest compares by value.
PromptStabilityData withIdsOf(PromptStabilityData copy, const PromptStabilityData &original)
{
    copy._id = original._id;
    // Stops at the end of the shorter list. A copy with too many or too few pictures keeps that
    // difference, and the comparison that follows reports it.
    for (qsizetype index = 0; index < copy.resultImages.size() && index < original.resultImages.size();
         ++index)
        copy.resultImages[index]._id = original.resultImages[index]._id;
    return copy;
}

} // namespace

class TestPromptStabilityData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsedInteger_data();
    void parsedInteger();
    void fromReplyTakesTheFirstPicturesParameters_data();
    void fromReplyTakesTheFirstPicturesParameters();
    void fromReplyWithoutParametersKeepsDefaultsButTakesEveryPicture();
    void fromReplyWithoutPicturesIsTheDefault_data();
    void fromReplyWithoutPicturesIsTheDefault();
    void fromIdea_data();
    void fromIdea();
    void decodingAnEmptyDictionaryGivesEveryDefault();
    void encodingKeepsKeyOrderAndLeavesOutAbsentValues();
    void roundTripKeepsEveryFieldButTheIdentifiers();
    void wrongTypesMakeItUndecodable_data();
    void wrongTypesMakeItUndecodable();
};

void TestPromptStabilityData::parsedInteger_data()
{
    QTest::addColumn<Text>("text");
    QTest::addColumn<std::optional<qint64>>("expected");

    QTest::newRow("768") << Text("768") << std::optional<qint64>(768);
    QTest::newRow("absent") << Text() << std::optional<qint64>();
    QTest::newRow("empty") << Text("") << std::optional<qint64>();
    QTest::newRow("letters") << Text("abc") << std::optional<qint64>();
    // The whole text has to be a number: the 768 in front is not taken on its own.
    QTest::newRow("number then letters") << Text("768px") << std::optional<qint64>();
    // QString::toLongLong() skips surrounding white space and would give 768 here, so it cannot
    // stand in for parsedInteger() unaided.
    QTest::newRow("leading space") << Text(" 768") << std::optional<qint64>();
    QTest::newRow("decimal point") << Text("7.5") << std::optional<qint64>();
    QTest::newRow("plus sign") << Text("+12") << std::optional<qint64>(12);
    QTest::newRow("minus sign") << Text("-3") << std::optional<qint64>(-3);
    QTest::newRow("sign alone") << Text("-") << std::optional<qint64>();
    QTest::newRow("largest") << Text("9223372036854775807")
                             << std::optional<qint64>(std::numeric_limits<qint64>::max());
    QTest::newRow("smallest") << Text("-9223372036854775808")
                              << std::optional<qint64>(std::numeric_limits<qint64>::min());
    // Overflow gives no value; it neither wraps round nor stops at the largest number.
    QTest::newRow("one past the largest") << Text("9223372036854775808") << std::optional<qint64>();
    // These characters are the digits 7, 6 and 8 to Unicode, yet the text does not count as a
    // number here.
    QTest::newRow("arabic-indic digits")
        << Text(QStringLiteral(u"\u0667\u0666\u0668")) << std::optional<qint64>();
}

void TestPromptStabilityData::parsedInteger()
{
    QFETCH(Text, text);
    QFETCH(std::optional<qint64>, expected);
    QCOMPARE(PromptStabilityData::parsedInteger(text), expected);
}

void TestPromptStabilityData::fromReplyTakesTheFirstPicturesParameters_data()
{
    QTest::addColumn<StabilityImageData>("parameters");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("cfgScale");
    QTest::addColumn<qint64>("steps");
    QTest::addColumn<QString>("egine");
    QTest::addColumn<QString>("sampler");
    QTest::addColumn<Text>("propmt");
    QTest::addColumn<qint64>("seed");

    // Each text differs from the default it replaces, so a parameter that was not read would show.
    // The row also sets samples, which has no expected column.
    StabilityImageData all;
    all.height = "768";
    all.width = "1024";
    all.cfgScale = "12";
    all.steps = "50";
    all.engine = "stable-diffusion-xl";
    all.sampler = "k_euler";
    all.prompt = "a fox";
    all.seed = "42";
    all.samples = "4";
    QTest::newRow("every parameter") << all << qint64(768) << qint64(1024) << qint64(12) << qint64(50)
                                     << "stable-diffusion-xl"
                                     << "k_euler" << Text("a fox") << qint64(42);

    // Each parameter falls back by itself: "7.5" and "many" are no whole numbers, so the scale
    // becomes 7 and the steps 30. Engine and sampler are left unset and get their default names,
    // while the prompt has no default and stays absent.
    StabilityImageData broken;
    broken.height = "";
    broken.width = "wide";
    broken.cfgScale = "7.5";
    broken.steps = "many";
    broken.seed = "lucky";
    QTest::newRow("empty and non-numbers fall back")
        << broken << qint64(512) << qint64(512) << qint64(7) << qint64(30) << "Stable Diffusion v1.5"
        << "Automatic" << Text() << ResultImage::defaultSeed;

    QTest::newRow("nothing given") << StabilityImageData() << qint64(512) << qint64(512) << qint64(7)
                                   << qint64(30) << "Stable Diffusion v1.5"
                                   << "Automatic" << Text() << ResultImage::defaultSeed;
}

void TestPromptStabilityData::fromReplyTakesTheFirstPicturesParameters()
{
    QFETCH(StabilityImageData, parameters);
    QFETCH(qint64, height);
    QFETCH(qint64, width);
    QFETCH(qint64, cfgScale);
    QFETCH(qint64, steps);
    QFETCH(QString, egine);
    QFETCH(QString, sampler);
    QFETCH(Text, propmt);
    QFETCH(qint64, seed);

    // Given to the second picture with values of its own, so that a project which read its
    // settings from there would come out with height 64 and the wrong prompt.
    StabilityImageData other;
    other.height = "64";
    other.seed = "4242";
    other.prompt = "not read";
    CutOutModel reply;
    reply.success = true;
    reply.images = QList<StabilityImages> {
        picture("https://i/1.png", 1700000000, parameters), picture("https://i/2.png", 1700000001, other)};

    const PromptStabilityData project(reply);
    QCOMPARE(project.height, height);
    QCOMPARE(project.width, width);
    QCOMPARE(project.cfgScale, cfgScale);
    QCOMPARE(project.steps, steps);
    QCOMPARE(project.egine, egine);
    QCOMPARE(project.sampler, sampler);
    QCOMPARE(project.propmt, propmt);
    QVERIFY(!project.isDraft);
    QCOMPARE(urlsOf(project), (QStringList {"https://i/1.png", "https://i/2.png"}));
    QCOMPARE(project.resultImages.at(1).date, std::optional<qint64>(1700000001));
    // Each picture keeps its own seed.
    QCOMPARE(project.resultImages.at(0).seed, seed);
    // The second picture's parameters are passed over for the project's settings, but its seed is
    // still read for the picture itself.
    QCOMPARE(project.resultImages.at(1).seed, qint64(4242));
}

void TestPromptStabilityData::fromReplyWithoutParametersKeepsDefaultsButTakesEveryPicture()
{
    CutOutModel reply;
    // The first picture has no date, so the test also shows that a missing date stays missing
    // instead of becoming 0.
    reply.images = QList<StabilityImages> {
        picture("https://i/a", std::nullopt), picture("https://i/b", 5), picture("https://i/c", 6)};
    const PromptStabilityData project(reply);
    // A default project under the same _id supplies the expected values, so this test need not
    // repeat the defaults.
    PromptStabilityData expected(project._id);
    QCOMPARE(project.egine, expected.egine);
    QCOMPARE(project.height, expected.height);
    QCOMPARE(project.propmt, std::nullopt);
    QCOMPARE(urlsOf(project), (QStringList {"https://i/a", "https://i/b", "https://i/c"}));
    QCOMPARE(project.resultImages.at(0).date, std::nullopt);
    // Every image is a new object of its own.
    QVERIFY(project.resultImages.at(0)._id != project.resultImages.at(1)._id);
}

void TestPromptStabilityData::fromReplyWithoutPicturesIsTheDefault_data()
{
    QTest::addColumn<std::optional<QList<StabilityImages>>>("images");
    // No list and an empty list are different values of the optional, and both have to end in the
    // default project.
    QTest::newRow("no list") << std::optional<QList<StabilityImages>>();
    QTest::newRow("empty list") << std::optional<QList<StabilityImages>>(QList<StabilityImages> {});
}

void TestPromptStabilityData::fromReplyWithoutPicturesIsTheDefault()
{
    QFETCH(std::optional<QList<StabilityImages>>, images);
    CutOutModel reply;
    reply.success = true;
    reply.images = images;
    const PromptStabilityData project(reply);
    // The identifier takes part in the comparison, so the expected project is built with the one
    // just made.
    QCOMPARE(project, PromptStabilityData(project._id));
}

void TestPromptStabilityData::fromIdea_data()
{
    QTest::addColumn<StabilityIdeasFromAPIModel>("idea");
    QTest::addColumn<PromptStabilityData>("expected");

    StabilityIdeasFromAPIModel full;
    full.cfgScale = "9";
    full.height = "768";
    full.width = "512";
    full.imgSrc = "https://ideas/1.png";
    full.model = "Stable Diffusion XL";
    full.prompt = "a castle";
    full.samples = "4";
    full.seed = "1234";
    full.steps = "40";
    // Sets what differs from a default project: the idea's width of "512" is already the default,
    // so it is not named here.
    PromptStabilityData fullIdea;
    fullIdea.cfgScale = 9;
    fullIdea.height = 768;
    fullIdea.egine = "Stable Diffusion XL";
    fullIdea.propmt = "a castle";
    fullIdea.steps = 40;
    // The expected picture gets the address alone; the idea's seed of "1234" is not passed on to
    // it.
    ResultImage example;
    example.url = "https://ideas/1.png";
    fullIdea.resultImages = {example};
    QTest::newRow("every member") << full << fullIdea;

    // "tall" is no number, so the height stays 512. The empty prompt is kept as an empty text and
    // not turned into an absent one, and without imgSrc the project has no pictures.
    StabilityIdeasFromAPIModel sparse;
    sparse.height = "tall";
    sparse.prompt = "";
    PromptStabilityData sparseIdea;
    sparseIdea.propmt = "";
    QTest::newRow("no picture, no model, height not a number") << sparse << sparseIdea;
}

void TestPromptStabilityData::fromIdea()
{
    QFETCH(StabilityIdeasFromAPIModel, idea);
    QFETCH(PromptStabilityData, expected);
    const PromptStabilityData made(idea);
    // Neither row's idea names a sampler, so the default has to appear.
    QCOMPARE(made.sampler, QStringLiteral("Automatic"));
    QCOMPARE(withIdsOf(made, expected), expected);
}

void TestPromptStabilityData::decodingAnEmptyDictionaryGivesEveryDefault()
{
    // No key is required. Data saved without some of the keys can therefore still be read, with
    // defaults in their place.
    const auto decoded = PromptStabilityData::fromPropertyList(QVariantMap {});
    QVERIFY(decoded);
    QCOMPARE(decoded->cfgScale, 7);
    QCOMPARE(decoded->egine, QStringLiteral("Stable Diffusion v1.5"));
    QCOMPARE(decoded->height, 512);
    QCOMPARE(decoded->width, 512);
    QCOMPARE(decoded->propmt, std::nullopt);
    QVERIFY(decoded->resultImages.isEmpty());
    QCOMPARE(decoded->sampler, QStringLiteral("Automatic"));
    QCOMPARE(decoded->steps, 30);
    QVERIFY(!decoded->isDraft);
    // The identifier is not read from the data; decoding has to make a new one and not leave it
    // null.
    QVERIFY(!decoded->_id.isNull());

    const auto image = ResultImage::fromPropertyList(QVariantMap {{"url", "https://i/x"}});
    QVERIFY(image);
    // This is the number behind the default seed, fixed here because pictures decoded without a
    // seed take it.
    QCOMPARE(image->seed, 34725);
    QCOMPARE(image->date, std::nullopt);
    QCOMPARE(image->imageName, std::nullopt);
    QCOMPARE(image->url, Text("https://i/x"));
}

void TestPromptStabilityData::encodingKeepsKeyOrderAndLeavesOutAbsentValues()
{
    PromptStabilityData project;
    project.propmt = "p";
    project.resultImages = {ResultImage()};
    QStringList keys;
    // The encoded form is a list of pairs and not a QVariantMap, which would sort its keys and
    // move isDraft up behind height.
    for (const auto &entry : project.toPropertyList())
        keys.append(entry.first);
    QCOMPARE(keys,
        (QStringList {"cfgScale", "egine", "height", "propmt", "resultImages", "sampler", "steps", "width",
            "isDraft"}));

    // An absent prompt has to leave out its key altogether, not store an empty value that would
    // later decode as a prompt of no text.
    project.propmt.reset();
    keys.clear();
    for (const auto &entry : project.toPropertyList())
        keys.append(entry.first);
    QVERIFY(!keys.contains("propmt"));

    QStringList imageKeys;
    // The optional members are all filled in, so the full key list can be checked; seed appears
    // without being set here. As _id is in neither list, decoded copies get new identifiers.
    ResultImage image;
    image.imageName = "local";
    image.url = "https://i/1";
    image.date = 3;
    for (const auto &entry : image.toPropertyList())
        imageKeys.append(entry.first);
    QCOMPARE(imageKeys, (QStringList {"imageName", "seed", "url", "date"}));
}

void TestPromptStabilityData::roundTripKeepsEveryFieldButTheIdentifiers()
{
    PromptStabilityData project;
    project.cfgScale = 15;
    project.egine = QStringLiteral("Stable Diffusion XL");
    project.height = 1024;
    project.width = 640;
    project.propmt = QStringLiteral(u"caf\u00e9 \U0001F3A8");
    project.sampler = QStringLiteral("k_dpm_2");
    project.steps = 75;
    project.isDraft = true;
    // Between them the two pictures have each optional member once present and once absent, and -1
    // checks that a date may be negative.
    ResultImage first;
    first.url = QStringLiteral("https://i/1");
    first.date = -1;
    ResultImage second;
    second.imageName = QStringLiteral("bundled");
    second.seed = 99;
    project.resultImages = {first, second};

    // Goes through real encoded bytes, so number types and the non-Latin text are tested as they
    // would be after saving and loading.
    const auto encoded = PropertyListCodec::encode(QVariant::fromValue(project.toPropertyList()));
    QVERIFY(encoded);
    const auto decoded = PromptStabilityData::fromPropertyList(*PropertyListCodec::decode(*encoded));
    QVERIFY(decoded);
    // Identifiers are expected to differ after decoding, which is why withIdsOf() has to align
    // them before the last comparison.
    QVERIFY(decoded->_id != project._id);
    QVERIFY(decoded->resultImages.at(0)._id != first._id);
    QCOMPARE(withIdsOf(*decoded, project), project);
}

void TestPromptStabilityData::wrongTypesMakeItUndecodable_data()
{
    QTest::addColumn<QVariant>("value");

    QTest::newRow("not a dictionary") << QVariant(QVariantList {});
    // Text is not converted here, although the same "512" counts as a number when it comes in a
    // reply or an idea.
    QTest::newRow("height as text") << QVariant(QVariantMap {{"height", "512"}});
    // An integer 1 is not taken for true.
    QTest::newRow("isDraft as integer") << QVariant(QVariantMap {{"isDraft", qint64(1)}});
    QTest::newRow("prompt as integer") << QVariant(QVariantMap {{"propmt", qint64(1)}});
    QTest::newRow("images as dictionary") << QVariant(QVariantMap {{"resultImages", QVariantMap {}}});
    // One bad picture fails the whole project; it is not dropped quietly from the list.
    QTest::newRow("image seed as text")
        << QVariant(QVariantMap {{"resultImages", QVariantList {QVariantMap {{"seed", "1"}}}}});
}

void TestPromptStabilityData::wrongTypesMakeItUndecodable()
{
    QFETCH(QVariant, value);
    QVERIFY(!PromptStabilityData::fromPropertyList(value));
}

QTEST_GUILESS_MAIN(TestPromptStabilityData)
#include "tst_PromptStabilityData.moc"
