/*
 * Checks the values a generation request is built from: the defaults of a fresh StabilityAiData,
 * the size an aspect ratio writes into it, the lists of engines and samplers, and the ranges of
 * the steps and CFG scale sliders. Qt Test calls a slot with the _data suffix before the test of
 * the same name, and its rows reach that test through QFETCH by column name. The tests share no
 * state. A failed QCOMPARE or QVERIFY returns from its function, so later lines may rely on
 * earlier checks.
 */
#include "core/model/AIArtDataModel.h"
#include "core/model/StabilityAiData.h"
#include "core/model/StyleDataModel.h"
#include "core/viewmodel/PopUpDataViewModel.h"

#include <QTest>

using namespace AIArtDataModel;

class TestGenerationParameters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshRecordHoldsDefaults();
    void aspectRatioSetsSize_data();
    void aspectRatioSetsSize();
    void engineCatalogue();
    void rawValuesRoundTrip();
    void samplerFromRawValue_data();
    void samplerFromRawValue();
    void popUpModelsAreBuiltOnceWithTheirRanges();
    void noneStyle();
};

void TestGenerationParameters::freshRecordHoldsDefaults()
{
    const StabilityAiData data;
    QVERIFY(!data.prompt);
    QCOMPARE(data.width, 512);
    QCOMPARE(data.height, 512);
    // Width, height and the ratio are stored separately, so their defaults have to agree: 512 by
    // 512 goes with square().
    QVERIFY(data.aspectRatioSize == AspectRatio::square());
    QCOMPARE(data.steps, 30);
    QCOMPARE(data.numberOfImages, 2);
    QCOMPARE(data.cfgScale, 7);
    QCOMPARE(data.inferenceEngineModel, AIStabileEngine::diffusion_v1_5);
    QCOMPARE(data.samplingEngine, SamplerEngine::Automatic);
    QCOMPARE(data.seed, 0);
    QVERIFY(!data.inputImage);
    QVERIFY(!data.isExpertModeOn);
}

void TestGenerationParameters::aspectRatioSetsSize_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSizeF>("customSize");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    // Values are matched to the columns by position and type, hence the casts of Kind to int. The
    // empty QSizeF is not used for the fixed ratios.
    QTest::newRow("square") << int(AspectRatio::Kind::square) << QSizeF() << 512 << 512;
    QTest::newRow("2:3 is portrait") << int(AspectRatio::Kind::ratio2_3) << QSizeF() << 512 << 768;
    QTest::newRow("3:2 is landscape") << int(AspectRatio::Kind::ratio3_2) << QSizeF() << 768 << 512;
    // The fraction is dropped, not rounded: 640.9 gives 640 where rounding would give 641, and
    // 383.2 gives 383.
    QTest::newRow("custom truncates") << int(AspectRatio::Kind::custom) << QSizeF(640.9, 383.2) << 640 << 383;
}

void TestGenerationParameters::aspectRatioSetsSize()
{
    QFETCH(int, kind);
    QFETCH(QSizeF, customSize);
    QFETCH(int, width);
    QFETCH(int, height);

    // Starts as the square ratio, so that case has nothing left to do in the switch.
    AspectRatio ratio = AspectRatio::square();
    switch (AspectRatio::Kind(kind)) {
    case AspectRatio::Kind::custom:
        ratio = AspectRatio::custom(customSize);
        break;
    case AspectRatio::Kind::square:
        break;
    case AspectRatio::Kind::ratio2_3:
        ratio = AspectRatio::ratio2_3();
        break;
    case AspectRatio::Kind::ratio3_2:
        ratio = AspectRatio::ratio3_2();
        break;
    }
    StabilityAiData data;
    data.setAspectRatio(ratio);
    QCOMPARE(data.width, width);
    QCOMPARE(data.height, height);
    QVERIFY(data.aspectRatioSize == ratio);
    // Only width and height are cut to whole pixels; the ratio itself keeps the exact custom size,
    // 640.9 by 383.2.
    if (ratio.kind() == AspectRatio::Kind::custom)
        QCOMPARE(data.aspectRatioSize.pixelSize(), customSize);
}

void TestGenerationParameters::engineCatalogue()
{
    const QList<AIStabileEngine> engines = AIStabileEngine::allCases();
    QCOMPARE(engines.size(), 8);
    QCOMPARE(engines.first(), AIStabileEngine::diffusion_v1);
    QCOMPARE(engines.last(), AIStabileEngine::inpainting_512_v2_0);
    // The first engine is the 1.4 release, whatever its case name suggests.
    QCOMPARE(engines.first().displayName(), QStringLiteral("Stable Diffusion v1.4"));
    QCOMPARE(engines.first().serviceId(), QStringLiteral("stable-diffusion-v1-4"));
    QCOMPARE(AIStabileEngine(AIStabileEngine::diffusion_768_v2_1).displayName(),
        QStringLiteral("Stable Diffusion v2.1-768"));
    QCOMPARE(AIStabileEngine(AIStabileEngine::inpainting_512_v2_0).serviceId(),
        QStringLiteral("stable-inpainting-512-v2-0"));
    QCOMPARE(SamplerEngine::allCases().size(), 11);
    QCOMPARE(SamplerEngine::allCases().last().rawValue(), QStringLiteral("k_dpmpp_2m"));
}

void TestGenerationParameters::rawValuesRoundTrip()
{
    // Runs over the full list, so an engine added to allCases() is covered without a change here.
    for (const AIStabileEngine engine : AIStabileEngine::allCases())
        QCOMPARE(AIStabileEngine::fromRawValue(engine.rawValue()), engine);
    for (const SamplerEngine sampler : SamplerEngine::allCases())
        QCOMPARE(SamplerEngine::fromRawValue(sampler.rawValue()), sampler);
    // A string in the form of a service id is not a raw value, so the two must not be mixed up
    // when looking an engine up.
    QVERIFY(!AIStabileEngine::fromRawValue(QStringLiteral("stable-diffusion-v1-5")));
}

void TestGenerationParameters::samplerFromRawValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");

    // The lookup compares the whole string with case: K_euler and euler both miss k_euler, and
    // empty text finds nothing instead of falling back to Automatic.
    QTest::newRow("exact raw value") << "k_euler" << true;
    QTest::newRow("Automatic") << "Automatic" << true;
    QTest::newRow("capitalised") << "K_euler" << false;
    QTest::newRow("lower-case Automatic") << "automatic" << false;
    QTest::newRow("shortened") << "euler" << false;
    QTest::newRow("empty") << "" << false;
}

void TestGenerationParameters::samplerFromRawValue()
{
    QFETCH(QString, text);
    QFETCH(bool, found);

    const auto sampler = SamplerEngine::fromRawValue(text);
    // Has to come before the dereference below: a mismatch returns here, so sampler holds a value
    // whenever found is true.
    QCOMPARE(sampler.has_value(), found);
    if (found)
        QCOMPARE(sampler->rawValue(), text);
}

void TestGenerationParameters::popUpModelsAreBuiltOnceWithTheirRanges()
{
    const PopUpDataViewModel model;
    QCOMPARE(model.popUpListType, PopUpListType::engine);
    QCOMPARE(model.stabilityEngineList, AIStabileEngine::allCases());
    QCOMPARE(model.samplerEngineLists, SamplerEngine::allCases());

    // Comparing addresses, not contents, shows that a second call hands out the same object and
    // does not build another.
    const ExpertModeAttributeModel *first = &model.stepsModel();
    QCOMPARE(&model.stepsModel(), first);
    QCOMPARE(first->title, QStringLiteral("Steps"));
    QCOMPARE(first->minimumValue, 10.0f);
    QCOMPARE(first->maximumValue, 150.0f);
    QVERIFY(!first->isSliderWithSteps);
    QVERIFY(first->description.contains(QLatin1Char('\n')));

    const ExpertModeAttributeModel &cfg = model.cfgScaleModel();
    QCOMPARE(cfg.title, QStringLiteral("CFG Scale"));
    QCOMPARE(cfg.minimumValue, 0.0f);
    QCOMPARE(cfg.maximumValue, 20.0f);
    QVERIFY(cfg.isSliderWithSteps);
}

void TestGenerationParameters::noneStyle()
{
    const StyleDataModel &none = StyleDataModel::noneStyle();
    QCOMPARE(none.iconUrl, QStringLiteral("noneIcon"));
    QCOMPARE(none.name, QStringLiteral("None"));
    QCOMPARE(none.prompt, QStringLiteral("No Style"));
}

QTEST_GUILESS_MAIN(TestGenerationParameters)
#include "tst_GenerationParameters.moc"
