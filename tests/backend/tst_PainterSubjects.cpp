/*
 * Paints small pictures from prompts and checks that they show what was asked for. Most tests go
 * through ArtPainter or LocalGenerator and read the finished image: either its "subjects" text,
 * which lists each thing drawn, or the hues of its pixels. Others stop earlier, at the
 * PromptTraits parsed from the prompt, at the boxes SubjectPainter reports, at one recoloured
 * catalogue picture, or at how StyleLooks splits a prompt. Data functions supply the prompts, and
 * the helpers job(), mainHue(), hueDistance() and hueBounds() are shared between tests.
 */
#include "catalogue/Catalogue.h"
#include "generation/LocalGenerator.h"
#include "paint/ArtPainter.h"
#include "paint/Canvas.h"
#include "paint/PaintJob.h"
#include "paint/Rng.h"
#include "paint/SceneRecipe.h"
#include "paint/PromptTraits.h"
#include "paint/StyleLooks.h"
#include "paint/SubjectCatalogue.h"
#include "paint/SubjectPainter.h"

#include <QMap>
#include <QTest>

// The things a prompt names are drawn, and the picture says which: names, plurals, two-word names,
// counts and colours; words that only set the scene draw nothing.
class TestPainterSubjects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pictureNamesWhatItDrew_data();
    void pictureNamesWhatItDrew();
    void relationPlacesTheThingByItsSupport_data();
    void relationPlacesTheThingByItsSupport();
    void sizesFollowRealSizes_data();
    void sizesFollowRealSizes();
    void sceneWordsDrawNothing_data();
    void sceneWordsDrawNothing();
    void colourWordBelongsToTheSubject();
    void recolouringMovesTheMainHue_data();
    void recolouringMovesTheMainHue();
    void subjectIsDrawnLarge();
    void aStyleSetsTheLookAndDrawsNothing_data();
    void aStyleSetsTheLookAndDrawsNothing();
    void styleTextIsFoundAtThePromptsEnd_data();
    void styleTextIsFoundAtThePromptsEnd();
};

namespace {

// The fixed default seed gives a prompt the same job on each run. The picture is small to keep the
// many rows quick; a test that measures positions enlarges its copy.
PaintJob job(const QString &prompt, qint64 seed = 5)
{
    PaintJob j;
    j.prompt = prompt;
    j.seed = seed;
    j.width = 160;
    j.height = 160;
    return j;
}

// The hue (degrees) that most of a picture's saturated pixels share.
int mainHue(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // Each bin covers 10 degrees and the answer is the middle of the fullest one: a picture mostly
    // of hue 217 fills bin 21 and gives 215, so the result is up to 5 degrees off. When no pixel
    // passes the filter all bins stay zero, the first one wins, and the result is 5.
    double bins[36] = {};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // Transparent, greyish and dark pixels are left out, since their hue says little about
            // the colour seen. QColor gives hue -1 for a colour without one, so the hue is raised
            // to 0 before it becomes an index.
            if (c.alpha() > 128 && c.hsvSaturationF() > 0.3 && c.valueF() > 0.2)
                bins[std::max(0, c.hsvHue()) / 10] += 1;
        }
    }
    return int(std::max_element(std::begin(bins), std::end(bins)) - std::begin(bins)) * 10 + 5;
}

// Hue is a circle, so the shorter way round counts: 350 and 10 differ by 340 one way and by 20 the
// other, and the result is 20.
int hueDistance(int a, int b)
{
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

} // namespace

void TestPainterSubjects::initTestCase()
{
    // A failure here stops the test functions from running, so an empty catalogue shows up as one
    // clear message and not as a failure in row after row.
    QVERIFY2(!SubjectCatalogue::instance().isEmpty(), "the catalogue of subjects is built into the backend");
}

// The expected names are the painter's own, not the prompt's words: a kitten is listed as "cat"
// and a pirate ship as "boat". Things in the prompt that are missing from the list, such as a vase
// or a shelf, must not be reported as drawn, because the test compares the complete set of names.
void TestPainterSubjects::pictureNamesWhatItDrew_data()
{
    QTest::addColumn<QString>("prompt");
    // Each thing expected, with how many: "3 cow" three, "some rabbit" two to four, "fox" one.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one subject") << "a fox in a meadow at noon" << QStringList {"fox"};
    QTest::newRow("plural") << "rabbits in a meadow at noon" << QStringList {"some rabbit"};
    QTest::newRow("irregular plural") << "mice on a hill at noon" << QStringList {"some mouse"};
    QTest::newRow("two-word name") << "a palm tree in the desert at noon" << QStringList {"palm tree"};
    QTest::newRow("two-word name, plural") << "a desert oasis with palm trees and a turquoise pool at noon"
                                           << QStringList {"pool", "some palm tree"};
    QTest::newRow("two subjects") << "a dog and a cat in a meadow at noon" << QStringList {"dog", "cat"};
    QTest::newRow("colour") << "a blue fox in a meadow at noon" << QStringList {"fox"};
    QTest::newRow("count") << "three cows in a field at noon" << QStringList {"3 cow"};
    QTest::newRow("count of the painter's own boats")
        << "two boats on a lake at noon" << QStringList {"2 boat"};
    QTest::newRow("one of the painter's own balloons")
        << "a hot air balloon over the hills at noon" << QStringList {"hot-air balloon"};
    QTest::newRow("one of the painter's own boats") << "a pirate ship at sea at noon" << QStringList {"boat"};
    QTest::newRow("everyday word") << "a kitten in a meadow at noon" << QStringList {"cat"};
    QTest::newRow("keywords pick the one thing")
        << "a bowl of ramen at noon" << QStringList {"steaming bowl"};
    // The order within a list does not matter, as both sides are sorted before they are compared.
    // This row asks only that one cliff and one lighthouse are there.
    QTest::newRow("the painter's own motif first")
        << "A lighthouse on a cliff at sunset" << QStringList {"cliff", "lighthouse"};
    // The windowsill brings a window into the picture, so two names are expected although the
    // prompt names one animal.
    QTest::newRow("on a windowsill") << "a cat sleeping on a windowsill at noon"
                                     << QStringList {"window", "cat"};
    QTest::newRow("portrait in space") << "portrait of an astronaut" << QStringList {"astronaut"};
    QTest::newRow("a colour word that names the thing")
        << "a red rose in a vase at noon" << QStringList {"rose"};
    QTest::newRow("a colour word that colours") << "a fox under an orange sky at noon" << QStringList {"fox"};
    QTest::newRow("everyday name of two words")
        << "a fire truck in a city at noon" << QStringList {"fire engine"};
    QTest::newRow("a motif no glyph gives, counted")
        << "two windmills on a hill at noon" << QStringList {"2 windmill"};

    // Words of making, materials and groups set the look, the material or the count: never drawn.
    QTest::newRow("brush strokes are the look")
        << "A lighthouse on a rocky coast under a full moon, oil painting, impasto brush strokes"
        << QStringList {"lighthouse"};
    QTest::newRow("paper is what the boats are made of") << "paper boats on a pond at noon"
                                                          << QStringList {"some boat"};
    // A group word stands for an exact number here, unlike a bare plural: a family must give 4, a
    // flock 5 and a pair 2, while "rabbits" may give two to four.
    QTest::newRow("a family counts") << "a family of ducks on a river at noon" << QStringList {"4 duck"};
    QTest::newRow("a flock of sheep is sheep") << "a flock of sheep in a meadow at noon"
                                               << QStringList {"5 ewe"};
    QTest::newRow("a pair counts") << "a pair of swans on a lake at noon" << QStringList {"2 swan"};
    QTest::newRow("wooden toy") << "a wooden toy train on a shelf at noon" << QStringList {"locomotive"};
    QTest::newRow("glass and counter") << "a glass vase with a sunflower on a kitchen counter at noon"
                                       << QStringList {"sunflower"};

    // Breeds, varieties and models are drawn as their kind, and named so.
    QTest::newRow("corgi") << "a corgi on a beach at noon" << QStringList {"dog"};
    QTest::newRow("husky") << "a husky in the snow at noon" << QStringList {"dog"};
    QTest::newRow("golden retriever") << "a golden retriever in a park at noon" << QStringList {"dog"};
    QTest::newRow("tabby") << "a tabby cat on a windowsill at noon" << QStringList {"window", "cat"};
    QTest::newRow("siamese") << "a siamese in a meadow at noon" << QStringList {"cat"};
    QTest::newRow("mustang") << "a mustang running across the prairie at noon" << QStringList {"horse"};
    QTest::newRow("pelican, the nearest kind") << "a pelican on a wooden pier at noon" << QStringList {"bird"};
}

void TestPainterSubjects::pictureNamesWhatItDrew()
{
    QFETCH(QString, prompt);
    QFETCH(QStringList, expected);
    // The painter stores its list as comma-separated text in the image, one entry for each copy
    // drawn, so three cows read "cow,cow,cow" and are counted back to 3. Skipping empty parts
    // keeps an empty text from counting as a thing without a name.
    const QString text = ArtPainter::paint(job(prompt)).text(QStringLiteral("subjects"));
    QMap<QString, int> drawn;
    for (const QString &name : text.split(u',', Qt::SkipEmptyParts))
        ++drawn[name];
    // The seed may add a moon or a planet to the sky; what was asked for must be there, as often as asked.
    drawn.remove(QStringLiteral("moon"));
    drawn.remove(QStringLiteral("planet"));
    QStringList wanted;
    for (const QString &e : expected) {
        // The first word is a count only if it parses as a number or is "some". "2 boat" gives n =
        // 2 and the name "boat", "some palm tree" gives "palm tree", and plain "palm tree" keeps
        // both words because "palm" is neither.
        const QStringList parts = e.split(u' ');
        bool number = false;
        const int n = parts.first().toInt(&number);
        const bool some = parts.first() == QLatin1String("some");
        const QString name = number || some ? parts.mid(1).join(u' ') : e;
        wanted.append(name);
        // A name that was not drawn yields 0, so a missing subject fails the count check below,
        // with the full list as its message.
        const int got = drawn.value(name);
        if (some)
            QVERIFY2(got >= 2 && got <= 4, qPrintable(text));
        else
            QVERIFY2(got == (number ? n : 1), qPrintable(text));
    }
    // The loop looked only at expected names. Comparing the whole set also catches something drawn
    // that nobody asked for.
    QStringList keys = drawn.keys();
    keys.sort();
    wanted.sort();
    QCOMPARE(keys, wanted);
}

namespace {

// The rows and columns of a picture's pixels of one hue (strongly coloured only).
QRect hueBounds(const QImage &image, int hue, int tolerance)
{
    // The box starts out null, and uniting a null rectangle with a pixel gives that pixel. Without
    // a match it stays null, with width and height 0. One stray pixel of the hue anywhere
    // stretches the box, so the prompts need colours that the rest of the scene does not share.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.hsvSaturationF() > 0.4 && c.valueF() > 0.3 && hueDistance(std::max(0, c.hsvHue()), hue) <= tolerance)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

void TestPainterSubjects::relationPlacesTheThingByItsSupport_data()
{
    // The subject is purple, its support yellow: where each one's pixels fall says how they stand.
    QTest::addColumn<QString>("prompt");
    // The word selects the group of checks in the test. A relation that no branch there handles
    // would be checked only for size and for standing between the support's sides, so a new word
    // needs a new branch.
    QTest::addColumn<QString>("relation");

    QTest::newRow("in a pot") << "a purple tulip in a yellow pot on a shelf at noon" << "in";
    QTest::newRow("in a bowl") << "a purple apple in a yellow bowl at noon" << "in";
    QTest::newRow("on a table") << "a purple apple on a yellow table at noon" << "on";
    QTest::newRow("on a sofa") << "a purple frog on a yellow sofa at noon" << "on";
    QTest::newRow("on a plate") << "a purple frog on a yellow plate at noon" << "on";
    QTest::newRow("against a wall") << "a purple frog against a yellow wall at noon" << "against";
    QTest::newRow("under a table") << "a purple frog under a yellow table at noon" << "under";
}

void TestPainterSubjects::relationPlacesTheThingByItsSupport()
{
    QFETCH(QString, prompt);
    QFETCH(QString, relation);
    // More pixels than job() gives make edges easier to place. The limits below are fractions of
    // the picture: at 256 pixels they come to 21 rows for the subject, 32 columns for the support
    // and 64 rows of room under a table.
    PaintJob j = job(prompt);
    j.width = 256;
    j.height = 256;
    const QImage image = ArtPainter::paint(j).convertToFormat(QImage::Format_RGB32);
    // Purple is taken as hues 260 to 310 and yellow as 43 to 67. The ranges do not meet, so no
    // pixel can count for both the subject and its support.
    const QRect subject = hueBounds(image, 285, 25);
    const QRect support = hueBounds(image, 55, 12);
    const QString where = QStringLiteral("subject %1,%2 to %3,%4; support %5,%6 to %7,%8")
                              .arg(subject.left()).arg(subject.top()).arg(subject.right()).arg(subject.bottom())
                              .arg(support.left()).arg(support.top()).arg(support.right()).arg(support.bottom());
    // Both colours must be found at a fair size first. A box of a hue that is absent is null, and
    // the comparisons of edges further down would then mean nothing.
    QVERIFY2(subject.height() > image.height() / 12, qPrintable(where));
    QVERIFY2(support.width() > image.width() / 8, qPrintable(where));
    const int middle = subject.center().x();
    // The subject need not be centred on its support; its middle only has to lie between the
    // support's left and right edges.
    QVERIFY2(middle > support.left() && middle < support.right(), qPrintable(where));
    // Rows are numbered downwards, so a smaller top means higher up in the picture.
    if (relation == QLatin1String("in")) {
        // Its lower part is hidden inside, its top shows above the rim.
        QVERIFY2(subject.top() < support.top(), qPrintable(where));
        QVERIFY2(subject.bottom() > support.top() && subject.bottom() < support.bottom(), qPrintable(where));
    } else if (relation == QLatin1String("on")) {
        // It rises above the surface and its foot rests within it.
        QVERIFY2(subject.top() < support.top(), qPrintable(where));
        // Two rows of slack are allowed below the support's lowest yellow pixel.
        QVERIFY2(subject.bottom() >= support.top() && subject.bottom() <= support.bottom() + 2, qPrintable(where));
    } else if (relation == QLatin1String("against")) {
        // It stands in front of the wall's foot, its body against the wall.
        QVERIFY2(subject.top() < support.bottom(), qPrintable(where));
        // Reaching below the wall's lowest yellow row is what tells standing in front of the wall
        // from resting on top of it, where the foot would end inside the support's box.
        QVERIFY2(subject.bottom() > support.bottom(), qPrintable(where));
    } else if (relation == QLatin1String("under")) {
        // The table's top is above it.
        QVERIFY2(support.top() < subject.top(), qPrintable(where));
        // The subject's foot has to be more than a quarter of the picture's height below the
        // table's highest row, which leaves room for the subject beneath the top.
        QVERIFY2(subject.bottom() > support.top() + image.height() / 4, qPrintable(where));
    }
}

void TestPainterSubjects::sizesFollowRealSizes_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("bigger");
    QTest::addColumn<QString>("smaller");

    QTest::newRow("horse and cat") << "a cat and a horse in a meadow at noon" << "horse" << "cat";
    QTest::newRow("elephant and mouse") << "a mouse beside an elephant at noon" << "elephant" << "mouse";
    QTest::newRow("sunflower and tulip") << "a tulip and a sunflower in a garden at noon" << "sunflower"
                                         << "tulip";
    // Sharing one support must not even out the sizes: the dog has to stay taller than the teapot
    // on the same table.
    QTest::newRow("dog and teapot on a table") << "a teapot and a dog on a table at noon" << "dog" << "teapot";
}

// Takes the painter's steps one by one instead of calling ArtPainter, because only
// SubjectPainter::paint() hands back the box of each thing it drew. The prompt becomes traits, the
// traits and the job become a recipe, and the canvas joins that recipe to an image. The pixels are
// not examined afterwards.
void TestPainterSubjects::sizesFollowRealSizes()
{
    QFETCH(QString, prompt);
    QFETCH(QString, bigger);
    QFETCH(QString, smaller);
    const PaintJob j = job(prompt);
    Rng rng(7);
    const SceneRecipe recipe = SceneRecipe::compose(PromptTraits::fromPrompt(prompt), j, rng);
    QImage image(j.width, j.height, QImage::Format_RGB32);
    Canvas canvas(image, recipe);
    QList<QRectF> boxes;
    const QStringList drawn = SubjectPainter(canvas).paint(rng, &boxes);
    // Names and boxes are parallel lists: the index of a name is used below to find its box, which
    // is only valid while both have the same length.
    QCOMPARE(boxes.size(), drawn.size());
    // indexOf() gives -1 for a name that was not drawn, so both indexes are checked before they
    // reach the list of boxes.
    const qsizetype big = drawn.indexOf(bigger), small = drawn.indexOf(smaller);
    QVERIFY2(big >= 0 && small >= 0, qPrintable(drawn.join(u',')));
    // Only heights are compared, and a clear margin is asked for: beside a thing 40 high, the
    // bigger one must be more than 52 high.
    QVERIFY2(boxes[big].height() > boxes[small].height() * 1.3,
        qPrintable(QStringLiteral("%1 against %2").arg(boxes[big].height()).arg(boxes[small].height())));
}

void TestPainterSubjects::sceneWordsDrawNothing_data()
{
    QTest::addColumn<QString>("prompt");

    QTest::newRow("mountains") << "misty mountains at dawn, photograph, 35mm lens";
    QTest::newRow("sea at night") << "a starry night over the calm sea";
    QTest::newRow("field") << "an oil painting of a golden wheat field in summer";
    QTest::newRow("city") << "cyberpunk city at night, neon punk, glowing neon lines, magenta and cyan";
    QTest::newRow("snow") << "a snowy forest in winter, soft light, high detail";
    QTest::newRow("desert") << "desert dunes at golden hour, cinematic film still, anamorphic lens";
    QTest::newRow("space") << "a purple nebula in deep space, fantasy art, ethereal glow";
}

// Looks at the parsed prompt without painting anything. A scene or style word taken for a subject
// shows up in traits.subjects, and the failure message names it.
void TestPainterSubjects::sceneWordsDrawNothing()
{
    QFETCH(QString, prompt);
    const PromptTraits traits = PromptTraits::fromPrompt(prompt);
    QStringList names;
    for (const PromptTraits::Subject &s : traits.subjects)
        names.append(s.name);
    QVERIFY2(names.isEmpty(), qPrintable(names.join(u',')));
}

void TestPainterSubjects::colourWordBelongsToTheSubject()
{
    // The colour is the fox's: it must not turn the sky red as a colour on its own does.
    const PromptTraits traits = PromptTraits::fromPrompt(QStringLiteral("a red fox in the snow at dawn"));
    // A failed check leaves the function at once, so this one guards the element access below, and
    // the check that a colour is present guards reading its red and blue.
    QCOMPARE(traits.subjects.size(), 1);
    QCOMPARE(traits.subjects[0].name, QStringLiteral("fox"));
    QVERIFY(traits.subjects[0].colour);
    QCOMPARE(traits.subjects[0].colour->red() > 150 && traits.subjects[0].colour->blue() < 100, true);
    // An empty list shows that "red" was given to the fox alone and not also kept as a colour of
    // the whole scene.
    QVERIFY(traits.colours.isEmpty());
    // Comparing with a filled optional fails both when no time was found and when a different one
    // was.
    QCOMPARE(traits.time, std::optional<TimeOfDay>(TimeOfDay::Dawn));
    QVERIFY(traits.wintry);
}

void TestPainterSubjects::recolouringMovesTheMainHue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");

    // The three targets have hues of about 217, 109 and 272 degrees. A new row needs a colour far
    // from the picture's own main hue, or the test refuses it.
    QTest::newRow("blue fox") << "fox" << QColor(0x2e5eaa);
    QTest::newRow("green automobile") << "automobile" << QColor(0x3a9d23);
    QTest::newRow("purple fox") << "fox" << QColor(0x7b2cbf);
}

void TestPainterSubjects::recolouringMovesTheMainHue()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    const PromptTraits traits = PromptTraits::fromPrompt(QStringLiteral("a ") + name);
    QCOMPARE(traits.subjects.size(), 1);
    const QImage original = SubjectCatalogue::instance().picture(traits.subjects[0].entry);
    QVERIFY(!original.isNull());
    const int target = std::max(0, colour.hsvHue());
    // Without this distance a picture left unchanged could pass the final check, which accepts
    // anything within 20 degrees of the target.
    QVERIFY2(hueDistance(mainHue(original), target) > 60, "the test needs a picture of another colour");
    const QImage recoloured = SubjectPainter::recoloured(original, colour);
    QCOMPARE(recoloured.size(), original.size());
    // mainHue() answers in steps of 10 ending in 5, so for the blue target near 217 the accepted
    // answers are 205, 215, 225 and 235.
    QVERIFY2(hueDistance(mainHue(recoloured), target) <= 20,
        qPrintable(QStringLiteral("main hue %1, wanted %2").arg(mainHue(recoloured)).arg(target)));
}

void TestPainterSubjects::subjectIsDrawnLarge()
{
    // A penguin is black, grey and white; a meadow at noon is green under a blue sky. Drawn large,
    // the penguin turns a good part of the land colourless.
    auto colourlessLand = [](const QImage &image) {
        int n = 0;
        // Counting starts at 11/20 of the height to leave out the sky, whose pale parts would
        // otherwise count as colourless. In a picture 160 high these are rows 88 to 159.
        for (int y = image.height() * 11 / 20; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y).hsvSaturationF() < 0.18 ? 1 : 0;
        }
        return n;
    };
    // The two prompts differ only in the penguin and use the same seed, so the plain meadow tells
    // how many colourless pixels the land has by itself.
    const QImage meadow = ArtPainter::paint(job(QStringLiteral("a meadow at noon, clear sky")));
    const QImage penguin = ArtPainter::paint(job(QStringLiteral("a penguin in a meadow at noon, clear sky")));
    // This is the area the lambda scans: 160 * 160 * 9 / 20 = 11520 pixels, or 72 rows of 160. The
    // penguin has to add more than a tenth of it, 1152 pixels.
    const int land = penguin.width() * penguin.height() * 9 / 20;
    QVERIFY2(colourlessLand(penguin) > colourlessLand(meadow) + land / 10,
        qPrintable(QStringLiteral("%1 against %2").arg(colourlessLand(penguin)).arg(colourlessLand(meadow))));
}

void TestPainterSubjects::aStyleSetsTheLookAndDrawsNothing_data()
{
    QTest::addColumn<QString>("look");
    QString error;
    // The rows come from the catalogue itself, so a style added there is tested without a change
    // here. Each row carries the style's prompt text and is labelled with its name.
    const std::optional<Catalogue> catalogue = Catalogue::load(&error);
    QVERIFY2(catalogue, qPrintable(error));
    for (const Catalogue::Style &style : catalogue->styles())
        QTest::newRow(qPrintable(style.name)) << style.prompt;
}

// A prompt as the application sends it, the chosen style's text after the user's words: the
// picture shows what the user named, in the style's look.
void TestPainterSubjects::aStyleSetsTheLookAndDrawsNothing()
{
    QFETCH(QString, look);
    QString error;
    const std::optional<Catalogue> catalogue = Catalogue::load(&error);
    QStringList texts;
    for (const Catalogue::Style &style : catalogue->styles())
        texts.append(style.prompt);

    // StyleLooks receives the texts of all the styles, not just this row's, so the right one has
    // to be recognised among the others at the end of the prompt.
    GenerationRequest request;
    request.prompt = QStringLiteral("a lighthouse at dusk ") + look;
    request.width = 128;
    request.height = 128;
    const GenerationOutcome outcome = LocalGenerator::generate(request, {7}, {}, {}, StyleLooks(texts));
    QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
    QImage picture;
    // The list of subjects is read from the decoded PNG bytes, so this also checks that the text
    // survives the encoding.
    QVERIFY(picture.loadFromData(outcome.pictures.first().png, "PNG"));
    QStringList drawn = picture.text(QStringLiteral("subjects")).split(u',', Qt::SkipEmptyParts);
    drawn.removeAll(QStringLiteral("moon"));
    drawn.removeAll(QStringLiteral("planet"));
    // The comparison is exact: a second lighthouse fails just as an object taken from the style's
    // words does.
    QVERIFY2(drawn == QStringList {QStringLiteral("lighthouse")}, qPrintable(drawn.join(u',')));
}

void TestPainterSubjects::styleTextIsFoundAtThePromptsEnd_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("look");
    // A style's text may follow the last word without any separator, so it has to be found by
    // comparing the end of the prompt and not by looking for a word boundary.
    QTest::newRow("joined with nothing") << "a red foxoil painting, impasto"
                                         << "a red fox"
                                         << "oil painting, impasto";
    QTest::newRow("joined with a comma") << "a red fox, oil painting, impasto "
                                         << "a red fox"
                                         << "oil painting, impasto";
    // Both known styles end this prompt. Taking the shorter one would leave "a boat thick" as the
    // names.
    QTest::newRow("the longer style wins") << "a boat thick oil painting, impasto"
                                           << "a boat"
                                           << "thick oil painting, impasto";
    QTest::newRow("other case") << "a boat OIL PAINTING, IMPASTO"
                                << "a boat"
                                << "oil painting, impasto";
    QTest::newRow("no style") << "a boat at sea"
                              << "a boat at sea"
                              << "";
    QTest::newRow("style text elsewhere") << "oil painting, impasto of a boat"
                                          << "oil painting, impasto of a boat"
                                          << "";
    // A prompt that is wholly a style's text is not split: it stays as the names, and the look is
    // empty.
    QTest::newRow("nothing but the style") << "oil painting, impasto"
                                           << "oil painting, impasto"
                                           << "";
}

void TestPainterSubjects::styleTextIsFoundAtThePromptsEnd()
{
    QFETCH(QString, prompt);
    QFETCH(QString, names);
    QFETCH(QString, look);
    // The longer text is listed second, so a split that simply took the first match would fail the
    // row where both fit.
    const StyleLooks looks(
        {QStringLiteral("oil painting, impasto"), QStringLiteral("thick oil painting, impasto")});
    const StyleLooks::Split split = looks.split(prompt);
    QCOMPARE(split.names, names);
    // The look is lowered before comparing, so the upper-case row passes whichever case split()
    // returns. The names are compared as they are.
    QCOMPARE(split.look.toLower(), look);
}

// The tests run under a QCoreApplication, so painting and reading PNG data must work without a GUI
// application. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestPainterSubjects)
#include "tst_PainterSubjects.moc"
