/*
 * Starts from one form that is known to be accepted, changes a single field at a time and checks
 * which side of the variant GenerationRequest::fromForm returns: the parsed request, or a QString
 * with the reason for refusing. The two table-driven tests mirror each other, one just outside
 * each limit and one on it, so a moved limit breaks a row in one of them. A starting image travels
 * beside the text fields as encoded bytes and is tested apart. The last test leaves forms behind
 * and checks how SeedPlan spreads one requested seed over several pictures.
 */
#include "generation/GenerationRequest.h"
#include "generation/SeedPlan.h"

#include <QBuffer>
#include <QTest>

// The backend's own reading of a generation form: every field checked against the range the
// service accepts, with a reason that names the field.
class TestGenerationRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acceptsAWellFormedForm();
    void rejectsBadFields_data();
    void rejectsBadFields();
    void acceptsTheEndsOfEveryRange_data();
    void acceptsTheEndsOfEveryRange();
    void readsAStartingImage();
    void seedsOfOneRequestDiffer_data();
    void seedsOfOneRequestDiffer();
};

namespace {

// The base that the form tests alter. It has to stay acceptable as a whole, or the rows that
// expect a refusal would pass because of some other field than the one they changed. Height and
// width differ on purpose of the check: 768 and 512 would show up at once if the parser mixed them
// up.
FormFields validForm()
{
    FormFields form;
    form.texts = {
        {QStringLiteral("prompt"), QStringLiteral("a lighthouse at dusk No Style")},
        {QStringLiteral("engine"), QStringLiteral("stable-diffusion-v1-5")},
        {QStringLiteral("height"), QStringLiteral("768")},
        {QStringLiteral("width"), QStringLiteral("512")},
        {QStringLiteral("steps"), QStringLiteral("30")},
        {QStringLiteral("samples"), QStringLiteral("2")},
        {QStringLiteral("cfg_scale"), QStringLiteral("7")},
        {QStringLiteral("sampler"), QStringLiteral("k_euler_ancestral")},
        {QStringLiteral("seed"), QStringLiteral("42")},
    };
    return form;
}

// Encodes in memory, without a file. The buffer writes straight into bytes, so nothing has to be
// flushed before the array is returned.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

void TestGenerationRequest::acceptsAWellFormedForm()
{
    const auto parsed = GenerationRequest::fromForm(validForm());
    // The message must not assume which alternative is held: get_if gives null when parsing
    // worked, while std::get<QString> would throw there.
    QVERIFY2(std::holds_alternative<GenerationRequest>(parsed),
        qPrintable(std::get_if<QString>(&parsed) ? *std::get_if<QString>(&parsed) : QString()));
    const auto &request = std::get<GenerationRequest>(parsed);
    // The None style's marker at the end is the client's, not part of the picture.
    QCOMPARE(request.prompt, QStringLiteral("a lighthouse at dusk"));
    QCOMPARE(request.engine, QStringLiteral("stable-diffusion-v1-5"));
    QCOMPARE(request.width, 512);
    QCOMPARE(request.height, 768);
    QCOMPARE(request.steps, 30);
    QCOMPARE(request.samples, 2);
    QCOMPARE(request.cfgScale, 7.0);
    QCOMPARE(request.sampler, QStringLiteral("k_euler_ancestral"));
    // The seed is a qint64, and QCOMPARE wants the same type on both sides, hence the explicit
    // conversion.
    QCOMPARE(request.seed, qint64(42));
    QVERIFY(request.startImage.isNull());
}

// A row names the field to spoil, its new text, whether to remove it instead, and a piece of text
// the reason must contain. That last column is what tells refusals apart: a width of 500 must be
// refused for its step and one of 1088 for its range.
void TestGenerationRequest::rejectsBadFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value"); // empty with absent = true removes the field
    QTest::addColumn<bool>("absent");
    QTest::addColumn<QString>("mentions");

    QTest::newRow("no prompt") << "prompt"
                               << "" << true << "prompt";
    QTest::newRow("blank prompt") << "prompt"
                                  << "   " << false << "prompt";
    // One character over the limit; the reason has to state the limit itself, 2000.
    QTest::newRow("prompt too long") << "prompt" << QString(2001, u'a') << false << "2000";
    // An unknown engine is answered with the names that would work, so the reason must contain one
    // of them.
    QTest::newRow("unknown engine") << "engine"
                                    << "stable-diffusion-xl" << false << "stable-diffusion-v1-5";
    // These names are known but refused with a reason of their own, not with the one for unknown
    // engines.
    QTest::newRow("inpainting v1 not yet") << "engine"
                                           << "stable-inpainting-v1-0" << false << "not available yet";
    QTest::newRow("inpainting v2 not yet") << "engine"
                                           << "stable-inpainting-512-v2-0" << false << "not available yet";
    QTest::newRow("sampler by another name") << "sampler"
                                             << "Euler a" << false << "k_euler_ancestral";
    // Names are matched with their case: "Automatic" with a capital is accepted in the table of
    // good values.
    QTest::newRow("sampler capitalised") << "sampler"
                                         << "automatic" << false << "sampler";
    QTest::newRow("steps below 10") << "steps"
                                    << "9" << false << "10 to 150";
    QTest::newRow("steps above 150") << "steps"
                                     << "151" << false << "10 to 150";
    QTest::newRow("steps not a number") << "steps"
                                        << "thirty" << false << "steps";
    // Steps are whole numbers, unlike cfg_scale, where 7.5 is accepted.
    QTest::newRow("steps fractional") << "steps"
                                      << "30.5" << false << "steps";
    QTest::newRow("samples 0") << "samples"
                               << "0" << false << "1 to 8";
    QTest::newRow("samples 9") << "samples"
                               << "9" << false << "1 to 8";
    QTest::newRow("cfg_scale above 20") << "cfg_scale"
                                        << "20.5" << false << "0 to 20";
    QTest::newRow("cfg_scale negative") << "cfg_scale"
                                        << "-1" << false << "0 to 20";
    QTest::newRow("cfg_scale text") << "cfg_scale"
                                    << "high" << false << "cfg_scale";
    // 500 lies inside 64 to 1024 but is 7 * 64 + 52, so only the step rule can refuse it. The next
    // row is the reverse: 1088 is 17 * 64, a proper multiple, and fails on the range alone.
    QTest::newRow("width not a multiple of 64") << "width"
                                                << "500" << false << "multiple of 64";
    QTest::newRow("width above 1024") << "width"
                                      << "1088" << false << "64 to 1024";
    // 0 is a multiple of 64 as well, so the lower end of the range has to catch it.
    QTest::newRow("height 0") << "height"
                              << "0" << false << "height";
    QTest::newRow("height missing") << "height"
                                    << "" << true << "height";
    QTest::newRow("seed not a number") << "seed"
                                       << "12x" << false << "seed";
    // This is 2^63, one more than a qint64 can hold. The number just below it is accepted as the
    // largest seed.
    QTest::newRow("seed beyond 64 bits") << "seed"
                                         << "9223372036854775808" << false << "seed";
    QTest::newRow("seed missing") << "seed"
                                  << "" << true << "seed";
    // From here on the number itself is often fine and only its spelling is wrong. QString's own
    // conversions ignore white space around a number and take a plus sign, so a parser that relied
    // on them alone would let such rows through.
    QTest::newRow("width padded with spaces") << "width"
                                              << " 512 " << false << "64 to 1024";
    QTest::newRow("steps with a plus sign") << "steps"
                                            << "+30" << false << "10 to 150";
    QTest::newRow("samples with a leading zero") << "samples"
                                                 << "02" << false << "1 to 8";
    QTest::newRow("height with a line break") << "height"
                                              << "512\n"
                                              << false << "64 to 1024";
    QTest::newRow("cfg_scale padded with spaces") << "cfg_scale"
                                                  << " 7 " << false << "0 to 20";
    // This value still fits a qint64, so it is the range check and not the conversion that must
    // refuse it, with a reason that says where seeds start.
    QTest::newRow("seed at the smallest 64-bit value") << "seed"
                                                       << "-9223372036854775808" << false << "from 0";
    QTest::newRow("seed negative") << "seed"
                                   << "-1" << false << "from 0";
    QTest::newRow("seed padded with spaces") << "seed"
                                             << " 42" << false << "seed";
}

// Each row spoils one field of the valid form, so a refusal can only come from that field.
// Removing a field and setting it to an empty text are different cases, which is why the table has
// a column for absence.
void TestGenerationRequest::rejectsBadFields()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, absent);
    QFETCH(QString, mentions);

    FormFields form = validForm();
    if (absent)
        form.texts.remove(field);
    else
        form.texts[field] = value;
    const auto parsed = GenerationRequest::fromForm(form);
    // The pointer leads into parsed and is null if the form was accepted, so it has to be checked
    // before the reason is read.
    const QString *error = std::get_if<QString>(&parsed);
    QVERIFY2(error, "a bad field must be refused");
    QVERIFY2(error->contains(mentions), qPrintable(*error));
    // The reason names the field, so the user can tell what to change.
    QVERIFY2(error->contains(field), qPrintable(*error));
}

// The counterpart of the refused values: 10 passes where 9 fails, 150 where 151 fails, 8 samples
// where 9 fail. When a limit changes, both tables have to change with it.
void TestGenerationRequest::acceptsTheEndsOfEveryRange_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    QTest::newRow("steps 10") << "steps"
                              << "10";
    QTest::newRow("steps 150") << "steps"
                               << "150";
    QTest::newRow("samples 1") << "samples"
                               << "1";
    QTest::newRow("samples 8") << "samples"
                               << "8";
    QTest::newRow("cfg_scale 0") << "cfg_scale"
                                 << "0";
    QTest::newRow("cfg_scale 20") << "cfg_scale"
                                  << "20";
    QTest::newRow("cfg_scale 7.5") << "cfg_scale"
                                   << "7.5";
    QTest::newRow("width 64") << "width"
                              << "64";
    QTest::newRow("height 1024") << "height"
                                 << "1024";
    QTest::newRow("smallest fixed seed") << "seed"
                                         << "1";
    QTest::newRow("largest seed") << "seed"
                                  << "9223372036854775807";
    // 0 is a valid request although it is never used as a seed; SeedPlan turns it into seeds of
    // its own.
    QTest::newRow("seed 0 (server picks)") << "seed"
                                           << "0";
    QTest::newRow("every engine v1.4") << "engine"
                                       << "stable-diffusion-v1-4";
    QTest::newRow("every engine 768 v2.1") << "engine"
                                           << "stable-diffusion-768-v2-1";
    QTest::newRow("sampler Automatic") << "sampler"
                                       << "Automatic";
    QTest::newRow("sampler k_dpmpp_2m") << "sampler"
                                        << "k_dpmpp_2m";
}

// Checks only that the form is taken. That the values arrive in the right members is the job of
// the test for the well-formed form.
void TestGenerationRequest::acceptsTheEndsOfEveryRange()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    FormFields form = validForm();
    form.texts[field] = value;
    const auto parsed = GenerationRequest::fromForm(form);
    QVERIFY2(std::holds_alternative<GenerationRequest>(parsed),
        qPrintable(std::get_if<QString>(&parsed) ? *std::get_if<QString>(&parsed) : QString()));
}

// Covers both outcomes for the image: bytes that decode end up in startImage, and bytes that don't
// make the whole form fail instead of being ignored.
void TestGenerationRequest::readsAStartingImage()
{
    QImage start(320, 200, QImage::Format_RGB32);
    start.fill(Qt::darkCyan);
    FormFields form = validForm();
    // JPEG loses detail, so the test compares the size of the decoded image and not its pixels.
    form.image = encoded(start, "JPEG");
    const auto parsed = GenerationRequest::fromForm(form);
    QVERIFY(std::holds_alternative<GenerationRequest>(parsed));
    QCOMPARE(std::get<GenerationRequest>(parsed).startImage.size(), QSize(320, 200));

    // The bytes begin like a GIF, so a check of the signature alone would accept them; only
    // decoding shows there is no picture.
    form.image = QByteArrayLiteral("GIF89a but not really a picture");
    const auto refused = GenerationRequest::fromForm(form);
    QVERIFY(std::holds_alternative<QString>(refused));
    QVERIFY(std::get<QString>(refused).contains(QLatin1String("imagePrompt")));
}

void TestGenerationRequest::seedsOfOneRequestDiffer_data()
{
    QTest::addColumn<qint64>("requested");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<qint64>>("expected"); // empty: only check they are distinct and non-zero

    QTest::newRow("fixed seed counts up") << qint64(42) << 3 << QList<qint64> {42, 43, 44};
    // Counting up from -1 would give -1, 0, 1. As 0 stands for "let the server pick", it is left
    // out and the result is -1, 1, 2. The form refuses negative seeds, but SeedPlan still has to
    // handle them because counting can wrap.
    QTest::newRow("0 is skipped, never shown as a seed") << qint64(-1) << 3 << QList<qint64> {-1, 1, 2};
    QTest::newRow("wraps past the largest seed")
        << std::numeric_limits<qint64>::max() << 2
        << QList<qint64> {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    // The seeds can't be foretold here, so the expected list stays empty and only the general
    // rules are checked.
    QTest::newRow("0 lets the server pick") << qint64(0) << 8 << QList<qint64> {};
}

void TestGenerationRequest::seedsOfOneRequestDiffer()
{
    QFETCH(qint64, requested);
    QFETCH(int, count);
    QFETCH(QList<qint64>, expected);
    const QList<qint64> seeds = SeedPlan::seeds(requested, count);
    QCOMPARE(seeds.size(), count);
    if (!expected.isEmpty())
        QCOMPARE(seeds, expected);
    // A set drops duplicates, so its size equals count only if no two seeds are the same.
    QCOMPARE(QSet<qint64>(seeds.begin(), seeds.end()).size(), count);
    QVERIFY(!seeds.contains(0));
}

// The Q_OBJECT class is defined in this .cpp, so moc's output for it has to be included here,
// after the class.
QTEST_GUILESS_MAIN(TestGenerationRequest)
#include "tst_GenerationRequest.moc"
