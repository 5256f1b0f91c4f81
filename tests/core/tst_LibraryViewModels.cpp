/*
 * Exercises three pieces of logic that need no widgets: ProjectSelection keeps the picked ids and
 * the anchor for ranges, LibraryQuery filters and orders a list of projects, and RecipeDifference
 * lists the settings in which two recipes differ. Each is fed plain values, and the results are
 * compared as ids or strings. The selection is handed the currently shown list with each click,
 * and its state builds up from one call to the next, so the order of the calls matters.
 */
#include "core/model/CommonRecipeFormat.h"
#include "core/viewmodel/LibraryQuery.h"
#include "core/viewmodel/ProjectSelection.h"
#include "core/viewmodel/RecipeDifference.h"

#include <QTest>

// What the projects screen does with many projects at once, without the screen: picking them
// with the mouse and keyboard, ordering and narrowing them, and telling two recipes apart.
namespace {

// Same number, same id: n is padded with zeros to the last 12 digits, so 7 ends in 000000000007.
// That lets a test name projects by number and rebuild the id when comparing.
QUuid idNumber(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

QList<QUuid> ids(const QList<int> &numbers)
{
    QList<QUuid> found;
    for (int n : numbers)
        found.append(idNumber(n));
    return found;
}

// The date is put on the single result image, so the date order and the date filter have to find
// it there.
PromptStabilityData project(const QString &prompt, qint64 date, bool favourite = false,
    const QString &engine = PromptStabilityData::defaultEgine())
{
    PromptStabilityData made;
    made.propmt = prompt;
    made.isFavourite = favourite;
    made.egine = engine;
    ResultImage image;
    image.date = date;
    made.resultImages.append(image);
    return made;
}

QStringList promptsOf(const QList<PromptStabilityData> &projects)
{
    QStringList prompts;
    for (const auto &made : projects)
        prompts.append(made.propmt.value_or(QStringLiteral("(none)")));
    return prompts;
}

} // namespace

class TestLibraryViewModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selectionGestures_data();
    void selectionGestures();
    void selectionOutlivesTheShownListChanging();
    void ordersAndFilters_data();
    void ordersAndFilters();
    void recipeDifferences_data();
    void recipeDifferences();
};

using Gesture = ProjectSelection::Gesture;

// Clicks on projects 0..9, shown in order; each row a sequence of (project, gesture) steps.
void TestLibraryViewModels::selectionGestures_data()
{
    QTest::addColumn<QList<int>>("clicked");
    QTest::addColumn<QList<int>>("gestures");
    QTest::addColumn<bool>("selecting");
    QTest::addColumn<QList<int>>("selected");

    const int plain = int(Gesture::plain), toggle = int(Gesture::toggle), range = int(Gesture::range);
    QTest::newRow("a click picks one") << QList<int> {3} << QList<int> {plain} << false << QList<int> {3};
    QTest::newRow("a second click replaces it") << QList<int> {3, 5} << QList<int> {plain, plain} << false
                                                << QList<int> {5};
    QTest::newRow("Ctrl-click adds") << QList<int> {3, 5} << QList<int> {plain, toggle} << false << QList<int> {3, 5};
    QTest::newRow("Ctrl-click on a picked one drops it") << QList<int> {3, 5, 3}
                                                          << QList<int> {plain, toggle, toggle} << false
                                                          << QList<int> {5};
    QTest::newRow("Shift-click picks the range, down") << QList<int> {2, 5} << QList<int> {plain, range} << false
                                                       << QList<int> {2, 3, 4, 5};
    QTest::newRow("Shift-click picks the range, up") << QList<int> {6, 4} << QList<int> {plain, range} << false
                                                     << QList<int> {4, 5, 6};
    // The anchor stays at 2 after a range. Clicking 6 gives 2 to 6, then 3 gives 2 to 3, and 4, 5
    // and 6 are dropped again.
    QTest::newRow("a second Shift-click redraws from the anchor") << QList<int> {2, 6, 3}
                                                                   << QList<int> {plain, range, range} << false
                                                                   << QList<int> {2, 3};
    QTest::newRow("Shift-click without an anchor picks the one") << QList<int> {7} << QList<int> {range} << false
                                                                 << QList<int> {7};
    // The toggle on 8 makes 8 the anchor, so the range to 6 runs from 6 to 8. Project 1 was picked
    // by then but falls out, because a range replaces the selection.
    QTest::newRow("Ctrl-click moves the anchor for Shift") << QList<int> {1, 8, 6}
                                                          << QList<int> {plain, toggle, range} << false
                                                          << QList<int> {6, 7, 8};
    // Plain clicks act as toggles while selecting is on: 1 goes in, 4 goes in, 1 goes out.
    QTest::newRow("with Select on, taps toggle") << QList<int> {1, 4, 1} << QList<int> {plain, plain, plain}
                                                 << true << QList<int> {4};
}

void TestLibraryViewModels::selectionGestures()
{
    QFETCH(QList<int>, clicked);
    QFETCH(QList<int>, gestures);
    QFETCH(bool, selecting);
    QFETCH(QList<int>, selected);

    const QList<QUuid> shown = ids({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ProjectSelection selection;
    selection.setSelecting(selecting);
    // The two lists are read in step, so a row needs as many gestures as clicks; a shorter
    // gestures list would be read past its end.
    for (qsizetype i = 0; i < clicked.size(); ++i)
        selection.click(idNumber(clicked.at(i)), Gesture(gestures.at(i)), shown);
    // inOrder() answers in the order of the shown list, not of the clicks: 6 then 4 comes back as
    // 4, 5, 6.
    QCOMPARE(selection.inOrder(shown), ids(selected));
    QCOMPARE(selection.count(), selected.size());
}

void TestLibraryViewModels::selectionOutlivesTheShownListChanging()
{
    ProjectSelection selection;
    const QList<QUuid> all = ids({0, 1, 2, 3, 4, 5});
    selection.click(idNumber(1), Gesture::plain, all);
    selection.click(idNumber(4), Gesture::toggle, all);

    // A search shows only some: what it hides stays picked, and comes after the shown ones.
    const QList<QUuid> searched = ids({4, 5});
    QVERIFY(selection.isSelected(idNumber(1)));
    QCOMPARE(selection.inOrder(searched), ids({4, 1}));
    // Ctrl+A picks everything shown, on top of what was picked.
    selection.selectAll(searched);
    QCOMPARE(selection.inOrder(all), ids({1, 4, 5}));
    // A range is drawn over what is shown now.
    selection.click(idNumber(5), Gesture::plain, searched);
    // The plain click before this dropped the rest, the hidden 1 included, and put the anchor on
    // 5; the range back to 4 then gives 4 and 5.
    selection.click(idNumber(4), Gesture::range, searched);
    QCOMPARE(selection.inOrder(all), ids({4, 5}));
    // Projects deleted elsewhere leave the selection.
    selection.keepOnly({idNumber(5)});
    QCOMPARE(selection.inOrder(all), ids({5}));
    selection.clear();
    QVERIFY(selection.isEmpty());
}

void TestLibraryViewModels::ordersAndFilters_data()
{
    QTest::addColumn<LibraryQuery>("query");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("default: the order they were made in") << LibraryQuery() << QStringList {"lake", "Apple", "owl", "(none)", "zebra"};
    LibraryQuery newest;
    newest.order = LibraryQuery::Order::newestFirst;
    QTest::newRow("newest first") << newest << QStringList {"zebra", "(none)", "owl", "Apple", "lake"};
    LibraryQuery byPrompt;
    byPrompt.order = LibraryQuery::Order::byPrompt;
    QTest::newRow("by prompt, ignoring case, none last") << byPrompt << QStringList {"Apple", "lake", "owl", "zebra", "(none)"};
    LibraryQuery favourites;
    favourites.favouritesOnly = true;
    QTest::newRow("favourites") << favourites << QStringList {"Apple", "zebra"};
    LibraryQuery engine;
    engine.engine = QStringLiteral("Stable Diffusion XL");
    QTest::newRow("one engine") << engine << QStringList {"owl", "zebra"};
    LibraryQuery range;
    // These are the second and third of the five days: Apple on the 15th and owl on the 16th are
    // in, lake on the 14th and the project without a prompt on the 17th are out.
    range.from = QDate(2023, 11, 15);
    range.to = QDate(2023, 11, 16);
    QTest::newRow("a date range, both ends in") << range << QStringList {"Apple", "owl"};
    LibraryQuery combined = range;
    combined.favouritesOnly = true;
    combined.order = LibraryQuery::Order::newestFirst;
    QTest::newRow("filters combine") << combined << QStringList {"Apple"};
}

void TestLibraryViewModels::ordersAndFilters()
{
    QFETCH(LibraryQuery, query);
    QFETCH(QStringList, expected);

    // Noon UTC on 14 to 18 November 2023, in seconds (as older replies gave) or milliseconds.
    const qint64 day14 = QDateTime(QDate(2023, 11, 14), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
    // Noon lies far enough from midnight that the date stays the same in time zones less than
    // twelve hours from UTC.
    const qint64 day = 24 * 3600;
    // Apple alone carries milliseconds. Taken as seconds, its date would lie far in the future and
    // it would lead newest first, where fourth place is expected.
    QList<PromptStabilityData> projects {
        project(QStringLiteral("lake"), day14),
        project(QStringLiteral("Apple"), (day14 + day) * 1000, true),
        project(QStringLiteral("owl"), day14 + 2 * day, false, QStringLiteral("Stable Diffusion XL")),
        project(QString(), day14 + 3 * day),
        project(QStringLiteral("zebra"), day14 + 4 * day, true, QStringLiteral("Stable Diffusion XL")),
    };
    // project() puts a value in the optional even for a null QString. The reset makes the prompt
    // truly absent, which the expected (none) needs.
    projects[3].propmt.reset();
    QCOMPARE(promptsOf(query.apply(projects)), expected);
}

void TestLibraryViewModels::recipeDifferences_data()
{
    QTest::addColumn<PictureRecipe>("left");
    QTest::addColumn<PictureRecipe>("right");
    QTest::addColumn<QStringList>("rows"); // "setting: left | right"

    PictureRecipe base;
    base.prompt = QStringLiteral("a red fox in the snow");
    base.steps = QStringLiteral("30");
    base.sampler = QStringLiteral("k_euler");
    base.cfgScale = QStringLiteral("7");
    base.seed = QStringLiteral("1234");
    base.width = QStringLiteral("512");
    base.height = QStringLiteral("768");
    base.model = QStringLiteral("Stable Diffusion v1.5");

    QTest::newRow("the same recipe") << base << base << QStringList();

    PictureRecipe seed = base;
    seed.seed = QStringLiteral("99");
    QTest::newRow("only the seed") << base << seed << QStringList {"Seed: 1234 | 99"};

    // Case is ignored, so A and a match, and words found in both prompts are left out. That leaves
    // fox on one side, wolf and deep on the other, in the order of their prompt.
    PictureRecipe words = base;
    words.prompt = QStringLiteral("A red wolf in the deep snow");
    QTest::newRow("prompt words, case aside") << base << words << QStringList {"Prompt words: fox | wolf deep"};

    // No word differs, since the comma after snow does not count, so the row falls back to both
    // prompts in full under the name Prompt.
    PictureRecipe reordered = base;
    reordered.prompt = QStringLiteral("in the snow, a red fox");
    QTest::newRow("same words, other order")
        << base << reordered << QStringList {"Prompt: a red fox in the snow | in the snow, a red fox"};

    // negativePrompt is set last but listed first, as the order of the rows does not follow the
    // assignments. Width and height come out as one Size row, and a dash stands for the value base
    // does not have.
    PictureRecipe several = base;
    several.steps = QStringLiteral("50");
    several.cfgScale = QStringLiteral("12");
    several.width = QStringLiteral("768");
    several.height = QStringLiteral("512");
    several.model = QStringLiteral("Stable Diffusion XL");
    several.negativePrompt = QStringLiteral("blurry");
    QTest::newRow("several settings, in a fixed order") << base << several
        << QStringList {"Negative prompt: \u2014 | blurry", "Steps: 30 | 50", "CFG scale: 7 | 12",
               "Size: 512x768 | 768x512", "Engine: Stable Diffusion v1.5 | Stable Diffusion XL"};

    // A picture of another tool names our sampler its own way: the same sampler.
    PictureRecipe common = base;
    common.sampler = CommonRecipeFormat::commonSamplerName(QStringLiteral("k_euler"));
    QTest::newRow("one sampler, two spellings") << base << common << QStringList();
    PictureRecipe otherSampler = base;
    otherSampler.sampler = QStringLiteral("k_heun");
    QTest::newRow("another sampler") << base << otherSampler << QStringList {"Sampler: k_euler | k_heun"};

    // The left side has a shorter prompt and no settings. Its three words all occur on the right,
    // so the left shows a dash for them, and each setting it lacks gets a row of its own.
    PictureRecipe empty;
    empty.prompt = QStringLiteral("a red fox");
    QTest::newRow("values one side lacks")
        << empty << base
        << QStringList {"Prompt words: \u2014 | in the snow", "Seed: \u2014 | 1234", "Steps: \u2014 | 30",
               "Sampler: \u2014 | k_euler", "CFG scale: \u2014 | 7", "Size: \u2014 | 512x768",
               "Engine: \u2014 | Stable Diffusion v1.5"};
}

void TestLibraryViewModels::recipeDifferences()
{
    QFETCH(PictureRecipe, left);
    QFETCH(PictureRecipe, right);
    QFETCH(QStringList, rows);

    QStringList found;
    // The three texts are filled in by one arg() call, in one pass, so a percent sign with a digit
    // inside a prompt is not taken for a placeholder.
    for (const RecipeDifference::Row &row : RecipeDifference(left, right).rows())
        found.append(QStringLiteral("%1: %2 | %3").arg(row.setting, row.left, row.right));
    QCOMPARE(found, rows);
}

QTEST_GUILESS_MAIN(TestLibraryViewModels)
#include "tst_LibraryViewModels.moc"
