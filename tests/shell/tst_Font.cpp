/*
 * Checks the application's fonts from the request down to the glyphs that are drawn. A FontType
 * and a FontSize make a Font, whose instance() gives a QFont, and the tests look at what the font
 * system really matched for it. Others load the bundled faces from FontManager's lists or put
 * numbers through its weight scale. The missing-font case ends the process, so the test starts its
 * own executable again and judges that child by its exit and output.
 */
#include "FontManager.h"
#include "shell/theme/Font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QProcess>
#include <QTest>

Q_DECLARE_METATYPE(FontType)
Q_DECLARE_METATYPE(FontSize)

class TestFont : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolvesEachKind_data();
    void resolvesEachKind();
    void everyBundledFaceIsPackagedAndMatchesItsCatalogueEntry();
    void monospacedDigitsAreAllOneWidth();
    void emojiAndCjkAreDrawnFromFacesThatHaveThem_data();
    void emojiAndCjkAreDrawnFromFacesThatHaveThem();
    void systemWeightsMapOntoTheFontScale_data();
    void systemWeightsMapOntoTheFontScale();
    void aMissingApplicationFontStopsWithItsMessage();
    void stopForMissingFontInChild();
};

void TestFont::resolvesEachKind_data()
{
    QTest::addColumn<FontType>("type");
    QTest::addColumn<FontSize>("size");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<double>("points");

    // The points column holds what FontManager::points() must report, which need not equal the
    // number in the enumerator's name: size13 expects 13.3, size15 expects 15.0.
    QTest::newRow("installed Padauk bold at h3")
        << FontType::installed(FontName::PadaukBold) << FontSize::standard(StandardSize::h3) << "Padauk"
        << int(QFont::Bold) << false << 16.67;
    QTest::newRow("installed Myriad semibold at size15")
        << FontType::installed(FontName::myRiadSemiBold) << FontSize::standard(StandardSize::size15)
        << "Open Sans" << int(QFont::DemiBold) << false << 15.0;
    QTest::newRow("custom by name at a custom size")
        << FontType::custom("Padauk-Regular") << FontSize::custom(18.0) << "Padauk" << int(QFont::Normal)
        << false << 18.0;
    QTest::newRow("installed Helvetica regular at size13")
        << FontType::installed(FontName::HelveticaRegular) << FontSize::standard(StandardSize::size13)
        << "Nimbus Sans" << int(QFont::Normal) << false << 13.3;
    // The size given to monoSpacedDigit() wins over the FontSize beside it, so 20.0 is expected
    // here; the weight 0.3 becomes 600, which is DemiBold.
    QTest::newRow("monospaced digits use their own size, not h6")
        << FontType::monoSpacedDigit(20.0, 0.3) << FontSize::standard(StandardSize::h6) << "Open Sans"
        << int(QFont::DemiBold) << false << 20.0;
    QTest::newRow("system at h1") << FontType::system() << FontSize::standard(StandardSize::h1) << "Inter"
                                  << int(QFont::Normal) << false << 20.0;
    QTest::newRow("system bold at size32")
        << FontType::systemBold() << FontSize::standard(StandardSize::size32) << "Inter" << int(QFont::Bold)
        << false << 32.0;
    QTest::newRow("system italic at h5") << FontType::systemItatic() << FontSize::standard(StandardSize::h5)
                                         << "Inter" << int(QFont::Normal) << true << 12.0;
    QTest::newRow("system weighted light") << FontType::systemWeighted(-0.4) << FontSize::custom(11.0)
                                           << "Inter" << int(QFont::Light) << false << 11.0;
}

void TestFont::resolvesEachKind()
{
    QFETCH(FontType, type);
    QFETCH(FontSize, size);
    QFETCH(QString, family);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(double, points);

    const QFont font = Font {type, size}.instance();
    // A QFont only repeats the request, even when another face is substituted. QFontInfo tells
    // which face was matched, so a missing font shows up here.
    const QFontInfo matched(font);
    // Faces installed on the system as well are told apart by their foundry: "Nimbus Sans [urw]".
    QCOMPARE(matched.family().section(QStringLiteral(" ["), 0, 0), family);
    QCOMPARE(matched.weight(), weight);
    QCOMPARE(matched.italic(), italic);
    // A tolerance and not equality, because the table rounds to two decimals: 16.6667 against
    // 16.67 is off by about 0.0033 and passes, while 16.66 is off by 0.01 and fails.
    QVERIFY2(qAbs(FontManager::points(font) - points) < 0.005,
        qPrintable(QStringLiteral("%1 points").arg(FontManager::points(font))));
}

void TestFont::everyBundledFaceIsPackagedAndMatchesItsCatalogueEntry()
{
    QCOMPARE(FontManager::missingFaces(), QStringList());
    for (const auto *faces : {&FontManager::applicationFaces(), &FontManager::systemFaces()}) {
        for (const auto &face : *faces) {
            // Loading the resource directly gives an id that ties the family names to this one
            // file; -1 means that Qt could not load it.
            const int id = QFontDatabase::addApplicationFont(face.resource);
            QVERIFY2(id != -1, qPrintable(face.resource));
            QCOMPARE(QFontDatabase::applicationFontFamilies(id).value(0), face.family);
            QFont font(face.family);
            font.setWeight(face.weight);
            font.setItalic(face.italic);
            // Asks for the face the way a caller would, by family, weight and slant: if the
            // catalogue named a weight the family lacks, a different one would be matched.
            QCOMPARE(QFontInfo(font).weight(), int(face.weight));
        }
    }
    QVERIFY(QFile::exists(":/fonts/licenses/fonts-sil-padauk.txt"));
}

void TestFont::monospacedDigitsAreAllOneWidth()
{
    const QFontMetricsF metrics(
        Font {FontType::monoSpacedDigit(17.0, 0.0), FontSize::custom(9.0)}.instance());
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    // Each remaining digit is held against '0', so a narrower '1', as in proportional figures,
    // fails at once.
    for (char digit = '1'; digit <= '9'; ++digit)
        QCOMPARE(metrics.horizontalAdvance(QLatin1Char(digit)), zero);
}

void TestFont::emojiAndCjkAreDrawnFromFacesThatHaveThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    // One prefix serves all three scripts, because the regional variants carry a suffix, as in
    // Noto Sans CJK JP; the check therefore uses startsWith().
    QTest::newRow("Chinese") << QStringLiteral("灯台") << QStringLiteral("Noto Sans CJK");
    QTest::newRow("Japanese") << QStringLiteral("ひかり") << QStringLiteral("Noto Sans CJK");
    QTest::newRow("Korean") << QStringLiteral("등대") << QStringLiteral("Noto Sans CJK");
    QTest::newRow("emoji") << QStringLiteral("🌊🏝") << QStringLiteral("Noto Color Emoji");
}

void TestFont::emojiAndCjkAreDrawnFromFacesThatHaveThem()
{
    QFETCH(QString, text);
    QFETCH(QString, family);
    // Prompts are typed in the screens' faces; what those lack must come from a face that has it,
    // glyph for glyph, or the user sees boxes.
    const QList<QFont> fonts {
        Font {FontType::installed(FontName::myRiadRegular), FontSize::standard(StandardSize::h3)}.instance(),
        Font {FontType::system(), FontSize::standard(StandardSize::h4)}.instance(),
    };
    for (const QFont &font : fonts) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // A glyph run holds glyphs of one font only, so text split between a screen's face and a
        // fallback comes back as several runs, each checked on its own.
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QVERIFY(!runs.isEmpty());
        for (const QGlyphRun &run : runs) {
            const QRawFont face = run.rawFont();
            QVERIFY2(face.familyName().startsWith(family),
                qPrintable(font.family() + QStringLiteral(" draws ") + text + QStringLiteral(" with ")
                    + face.familyName()));
            // Index 0 is a font's missing-glyph entry, so the right family name alone does not
            // prove that the character can be drawn.
            for (const quint32 glyph : run.glyphIndexes())
                QVERIFY2(glyph != 0, qPrintable(text + QStringLiteral(": a missing glyph")));
        }
    }
}

void TestFont::systemWeightsMapOntoTheFontScale_data()
{
    QTest::addColumn<double>("systemWeight");
    QTest::addColumn<int>("fontWeight");
    QTest::newRow("ultra light and below") << -1.0 << 100;
    QTest::newRow("light") << -0.4 << 300;
    QTest::newRow("regular") << 0.0 << 400;
    QTest::newRow("medium") << 0.23 << 500;
    QTest::newRow("semibold") << 0.3 << 600;
    // 0.35 lies halfway between 0.3 (600) and 0.4 (700), so 650 shows that a value between two
    // named weights is not snapped to either.
    QTest::newRow("between semibold and bold") << 0.35 << 650;
    QTest::newRow("bold") << 0.4 << 700;
    QTest::newRow("black and above") << 1.0 << 900;
}

void TestFont::systemWeightsMapOntoTheFontScale()
{
    QFETCH(double, systemWeight);
    QFETCH(int, fontWeight);
    QCOMPARE(FontManager::fontWeight(systemWeight), fontWeight);
}

void TestFont::aMissingApplicationFontStopsWithItsMessage()
{
    QProcess child;
    auto environment = QProcessEnvironment::systemEnvironment();
    // The slot run in the child skips itself unless this variable is set. It goes into a copy of
    // the environment, so this process is not affected.
    environment.insert(QStringLiteral("BRISMA_TEST_MISSING_FONT_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("stopForMissingFontInChild")});
    QVERIFY(child.waitForFinished(30000));
    // The stop may show as a crash, as after an abort, or as a non-zero exit code; only a normal
    // exit with 0 is refused.
    QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
    const QString output = QString::fromUtf8(child.readAll());
    QVERIFY2(output.contains(QStringLiteral("MyriadPro-Light font is not installed, make sure it added in "
                                            "Info.plist and logged with Helper.logAllAvailableFonts()")),
        qPrintable(output));
    // Shows that the stop came inside instance(): the child prints this marker in the very next
    // statement.
    QVERIFY(!output.contains(QStringLiteral("still running")));
}

void TestFont::stopForMissingFontInChild()
{
    // As a private slot this also runs in the ordinary pass, where ending the process would take
    // the rest of the tests with it.
    if (!qEnvironmentVariableIsSet("BRISMA_TEST_MISSING_FONT_CHILD"))
        QSKIP("runs only as the child of aMissingApplicationFontStopsWithItsMessage");
    Font {FontType::custom(QStringLiteral("MyriadPro-Light")), FontSize::standard(StandardSize::h4)}
        .instance();
    qInfo("still running");
}

QTEST_MAIN(TestFont)
#include "tst_Font.moc"
