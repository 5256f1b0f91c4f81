// The local store at the sizes a long-time user reaches: the projects list at 10,000 projects,
// searching it as the user types and indexing it on first open, one prompt added to a
// 10,000-entry history, and the catalogue caches at 1,000 entries. Curating 10,000 projects:
// picking all and moving them to the Trash, undoing that, and starring one.
#include "core/model/StabilityIdeasFromAPIModel.h"
#include "core/viewmodel/MyProjectViewModel.h"
#include "core/viewmodel/ProjectSelection.h"
#include "platform/DeploymentConfig.h"
#include "platform/PreferencesStore.h"
#include "store/CatalogueCache.h"
#include "store/DBManager.h"
#include "store/Helper.h"
#include "store/LocalDataManager.h"
#include "store/PreferenceKeys.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Ten words picked by arithmetic, so a seed gives the same sentence in every run. Seed 0 steps
// through the list by 13: "a the sea forest in stormy misty fox over castle". Only the seed modulo
// 20, the length of the list, matters, so there are 20 different sentences however many projects
// are made. Seed 7 steps by 20 and repeats "cinematic" ten times.
QString sentence(int seed)
{
    static const QStringList words {"a", "lighthouse", "at", "dawn", "over", "stormy", "sea", "oil",
        "painting", "cinematic", "light", "fox", "in", "the", "snow", "intricate", "detail", "castle",
        "misty", "forest"};
    QStringList picked;
    for (int index = 0; index < 10; ++index)
        picked.append(words.at((seed * 7 + index * 13 + index * seed) % words.size()));
    return picked.join(u' ');
}

// A Japanese prompt: words run together without spaces, as the search finds them inside.
QString japaneseSentence(int seed)
{
    // Also 20 entries, so the picks follow the same pattern as in sentence(). Seed 3 starts at
    // entry 1 and steps by 16, which gives の月猫森夜明け twice over; the longer search texts further
    // down are cut from that run. Reordering or adding words would change what those searches
    // find.
    static const QStringList words {"雪", "の", "中", "狐", "灯台", "夜明け", "嵐", "海", "油絵", "森", "霧",
        "城", "光", "猫", "桜", "山", "川", "月", "星", "空"};
    QString joined;
    for (int index = 0; index < 10; ++index)
        joined += words.at((seed * 7 + index * 13 + index * seed) % words.size());
    return joined;
}

// Builds an address of realistic length. Project 1000, image 2 falls in folder 270 (1000 modulo
// 365) with the file name 00001000-2.png.
QString imageUrl(int project, int image)
{
    return QStringLiteral("https://images.tolvane.ai/generations/2024/%1/%2-%3.png")
        .arg(project % 365)
        .arg(project, 8, 10, QLatin1Char('0'))
        .arg(image);
}

// Gives one benchmark a data folder of its own. Declare it before anything that opens the database
// or the preferences, so that it is destroyed after them.
class DataFolder
{
public:
    DataFolder()
    {
        // The folder is set first, so that whatever is opened from here on finds the new location.
        DeploymentConfig config;
        config.dataDir = m_dir.path();
        DeploymentConfig::setCurrent(config);
        PreferencesStore::setStandard(nullptr);
    }
    ~DataFolder()
    {
        // A destructor's body runs before its members are destroyed, so the database is closed
        // while its folder still exists; m_dir then deletes the folder.
        DBManager::shared().closeLocalDB();
        PreferencesStore::setStandard(nullptr);
    }

private:
    QTemporaryDir m_dir;
};

// Adds the projects in a single write and passes on the first error. With halfJapanese the odd
// indexes get Japanese prompts and the even ones keep English, so a Latin search can match only
// half of them.
StoreResult fillProjects(ObjectStore *store, int projects, bool halfJapanese = false)
{
    return store->write([&] {
        for (int index = 0; index < projects; ++index) {
            PromptStabilityData project;
            project.propmt = halfJapanese && index % 2 == 1 ? japaneseSentence(index) : sentence(index);
            project.isDraft = true;
            for (int image = 0; image < 4; ++image) {
                ResultImage result;
                result.url = imageUrl(index, image);
                result.date = 1700000000 + index;
                project.resultImages.append(result);
            }
            if (auto added = store->add(project); !added)
                return added;
        }
        return StoreResult::success();
    });
}

// Times loadProjects() alone, called again and again on the same model; filling the store happens
// before the loop and is not counted.
void BM_LoadProjects(benchmark::State &state)
{
    const int projects = int(state.range(0));
    DataFolder folder;
    DBManager::shared().configureLocalDB();
    const StoreResult filled = fillProjects(DBManager::shared().localDB(), projects);
    if (!filled) {
        state.SkipWithError(qPrintable(filled.errorMessage()));
        return;
    }

    MyProjectViewModel model;
    int reloads = 0;
    model.reloadModelView = [&] { ++reloads; };
    for (auto _ : state) {
        model.loadProjects();
        benchmark::DoNotOptimize(model.promptStabilityData.data());
    }
    // Checked once, after the timing. The size comes first, so last() is not reached on a list
    // that came back short, and the four images show that the nested data was read too.
    if (model.promptStabilityData.size() != projects
        || model.promptStabilityData.last().resultImages.size() != 4)
        state.SkipWithError("the projects did not load");
    state.counters["projects"] = double(model.promptStabilityData.size());
}
// Keeps measuring for at least two seconds, because a single load of this size says little by
// itself.
BENCHMARK(BM_LoadProjects)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Ctrl+A over every project shown, then Delete: the selection, one write moving them all to the
// Trash, and the list emptied. Undone (untimed) after each run.
void BM_SelectAllAndTrash(benchmark::State &state)
{
    const int projects = int(state.range(0));
    DataFolder folder;
    DBManager::shared().configureLocalDB();
    if (const StoreResult filled = fillProjects(DBManager::shared().localDB(), projects); !filled) {
        state.SkipWithError(qPrintable(filled.errorMessage()));
        return;
    }
    MyProjectViewModel model;
    model.loadProjects();
    for (auto _ : state) {
        // A new selection on each pass, so that selectAll starts from nothing picked every time.
        ProjectSelection selection;
        selection.selectAll(model.shownIds());
        const auto batch = model.trashProjects(selection.inOrder(model.shownIds()));
        state.PauseTiming();
        // Outside the timing: the move must have given a batch and left the list empty, and
        // restore() then brings every project back so that the next pass trashes the full number
        // again.
        if (!batch || !model.promptStabilityData.isEmpty() || !model.restore(*batch)) {
            state.SkipWithError("the projects did not go to the Trash and back");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["projects"] = double(projects);
}
// A fixed count of passes, because the library would otherwise choose one from the timed part
// alone and leave the cost of the restore out of its reckoning.
BENCHMARK(BM_SelectAllAndTrash)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(7);

// Undo of that delete: one write bringing 10,000 projects back, and the list read again.
void BM_UndoTrashAll(benchmark::State &state)
{
    const int projects = int(state.range(0));
    DataFolder folder;
    DBManager::shared().configureLocalDB();
    if (const StoreResult filled = fillProjects(DBManager::shared().localDB(), projects); !filled) {
        state.SkipWithError(qPrintable(filled.errorMessage()));
        return;
    }
    MyProjectViewModel model;
    model.loadProjects();
    for (auto _ : state) {
        // The mirror image of BM_SelectAllAndTrash: here the move to the Trash is the untimed
        // preparation and restore() is what is measured.
        state.PauseTiming();
        const auto batch = model.trashProjects(model.shownIds());
        state.ResumeTiming();
        // The order matters: the batch is tested before it is dereferenced, and the size is
        // compared only after restore() has succeeded.
        if (!batch || !model.restore(*batch) || model.promptStabilityData.size() != projects) {
            state.SkipWithError("the projects did not come back");
            break;
        }
    }
    state.counters["projects"] = double(projects);
}
BENCHMARK(BM_UndoTrashAll)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(7);

// One star among 10,000: the write and the lists updated.
void BM_StarOne(benchmark::State &state)
{
    const int projects = int(state.range(0));
    DataFolder folder;
    DBManager::shared().configureLocalDB();
    if (const StoreResult filled = fillProjects(DBManager::shared().localDB(), projects); !filled) {
        state.SkipWithError(qPrintable(filled.errorMessage()));
        return;
    }
    MyProjectViewModel model;
    model.loadProjects();
    // The project is held by its id, not its position, so the benchmark stays on the same one even
    // if the list is ordered anew.
    const QUuid middle = model.promptStabilityData.at(projects / 2)._id;
    bool starred = false;
    for (auto _ : state) {
        // Flipped on each pass so that every write changes the value rather than storing the same
        // one again.
        starred = !starred;
        if (!model.setFavourite({middle}, starred)) {
            state.SkipWithError(qPrintable(model.actionError));
            break;
        }
    }
}
BENCHMARK(BM_StarOne)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One keystroke in the projects screen's search field over 10,000 projects: the index is asked
// for the matching projects and the shown list is narrowed to them.
void BM_SearchProjectsKeystroke(benchmark::State &state, const char *typed)
{
    DataFolder folder;
    DBManager::shared().configureLocalDB();
    if (const StoreResult filled = fillProjects(DBManager::shared().localDB(), 10000); !filled) {
        state.SkipWithError(qPrintable(filled.errorMessage()));
        return;
    }
    MyProjectViewModel model;
    model.loadProjects();
    const QString text = QString::fromUtf8(typed);
    // Repeats the search with the same text on a model that keeps its state between passes; the
    // list is not reset in between.
    for (auto _ : state) {
        model.search(text);
        benchmark::DoNotOptimize(model.promptStabilityData.data());
    }
    // How many projects the last search left in the list, so that a time can be read beside the
    // size of its result.
    state.counters["shown"] = double(model.promptStabilityData.size());
}
BENCHMARK_CAPTURE(BM_SearchProjectsKeystroke, one_letter, "l")->Unit(benchmark::kMillisecond);
// Begins both "lighthouse" and "light" in the word list of sentence().
BENCHMARK_CAPTURE(BM_SearchProjectsKeystroke, word_begun, "ligh")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchProjectsKeystroke, two_words, "lighthouse sto")->Unit(benchmark::kMillisecond);
// Not in the word list, so this is the cost of finding nothing.
BENCHMARK_CAPTURE(BM_SearchProjectsKeystroke, no_match, "zebra")->Unit(benchmark::kMillisecond);

// The same over 10,000 projects of which half are Japanese: runs of one and two characters are
// looked for in the prompts themselves, longer ones in the index of three characters.
void BM_SearchProjectsKeystrokeRuns(benchmark::State &state, const char *typed)
{
    DataFolder folder;
    DBManager::shared().configureLocalDB();
    // The last argument makes every odd-numbered prompt Japanese.
    if (const StoreResult filled = fillProjects(DBManager::shared().localDB(), 10000, true); !filled) {
        state.SkipWithError(qPrintable(filled.errorMessage()));
        return;
    }
    MyProjectViewModel model;
    model.loadProjects();
    const QString text = QString::fromUtf8(typed);
    for (auto _ : state) {
        model.search(text);
        benchmark::DoNotOptimize(model.promptStabilityData.data());
    }
    state.counters["shown"] = double(model.promptStabilityData.size());
}
BENCHMARK_CAPTURE(BM_SearchProjectsKeystrokeRuns, one_character, "狐")->Unit(benchmark::kMillisecond);
// These two characters meet only where the picks step from 猫 to 森, which is at seeds 3, 23, 43 and
// so on: 500 of the 10,000 prompts. The two longer texts below occur in the same 500, so the three
// cases differ in the way of searching and not in the number of prompts holding the text.
BENCHMARK_CAPTURE(BM_SearchProjectsKeystrokeRuns, two_characters, "猫森")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchProjectsKeystrokeRuns, three_characters, "月猫森")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchProjectsKeystrokeRuns, five_characters, "猫森夜明け")->Unit(benchmark::kMillisecond);
// A character that no entry of the word list contains.
BENCHMARK_CAPTURE(BM_SearchProjectsKeystrokeRuns, no_match, "鯨")->Unit(benchmark::kMillisecond);
// Can match only the even-numbered, English half.
BENCHMARK_CAPTURE(BM_SearchProjectsKeystrokeRuns, latin_word, "ligh")->Unit(benchmark::kMillisecond);

// Opening a projects file of 10,000 projects written before the search indexes existed: both
// indexes (words and runs of three characters) are built once, inside the open.
void BM_BuildSearchIndexOnFirstOpen(benchmark::State &state)
{
    DataFolder folder;
    DBManager::shared().configureLocalDB();
    if (const StoreResult filled = fillProjects(DBManager::shared().localDB(), 10000); !filled) {
        state.SkipWithError(qPrintable(filled.errorMessage()));
        return;
    }
    // The path is asked for while the store is open, since the loop needs it after the close.
    const QString path = DBManager::shared().localDB()->filePath();
    DBManager::shared().closeLocalDB();
    for (auto _ : state) {
        state.PauseTiming();
        // Takes the file back to its state without indexes through a connection of its own. The
        // application's store is closed at this point, so it holds no lock that would stop the
        // drops. VACUUM rewrites the file, so that the pages freed by the dropped tables are not
        // left in it for the next build to reuse.
        sqlite3 *handle = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &handle);
        sqlite3_exec(handle,
            "DROP TRIGGER PromptStabilityData_search_insert; DROP TRIGGER PromptStabilityData_search_delete; "
            "DROP TRIGGER PromptStabilityData_search_update; DROP TABLE PromptStabilityData_search; "
            "DROP TRIGGER PromptStabilityData_runs_insert; DROP TRIGGER PromptStabilityData_runs_delete; "
            "DROP TRIGGER PromptStabilityData_runs_update; DROP TABLE PromptStabilityData_runs; VACUUM;",
            nullptr, nullptr, nullptr);
        sqlite3_close(handle);
        state.ResumeTiming();
        // The only timed step: the open, with both indexes built inside it.
        DBManager::shared().configureLocalDB();
        state.PauseTiming();
        // Makes sure the open really built the indexes; had it found them in place, the time would
        // be that of an ordinary open. The null test comes first in case the database did not
        // open.
        const bool built = DBManager::shared().localDB()
            && DBManager::shared().localDB()->searchIndexPreparation()
                == ProjectSearchIndex::Preparation::built;
        // Closed before the next pass, which opens the same file directly. Timing resumes before
        // the check, so the timer is running again whichever way the code goes on.
        DBManager::shared().closeLocalDB();
        state.ResumeTiming();
        if (!built) {
            state.SkipWithError("the index was not built");
            return;
        }
    }
}
BENCHMARK(BM_BuildSearchIndexOnFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// Decode, insert, encode and write the whole preferences file, as the create screen does for
// every generation.
void BM_AddPromptToHistory(benchmark::State &state)
{
    const int entries = int(state.range(0));
    DataFolder folder;
    QList<PromptDataModel> history;
    for (int index = 0; index < entries; ++index) {
        // Newest first: with 10,000 entries the first gets 1700372500 and the last 1700000037.25.
        // The steps of 37.25 keep the whole-number part, used as the first field, different for
        // each entry.
        const double time = 1700000000.0 + (entries - index) * 37.25;
        history.append({qint64(time), sentence(index), time});
    }
    // The history is stored in one go, already encoded, instead of being added prompt by prompt,
    // which would rewrite the file for each entry.
    PreferencesStore::standard().setValue(
        PreferenceKeys::promptHistoryData, *LocalDataManager::encodeHistory(history));

    for (auto _ : state)
        LocalDataManager::shared().savePromptToHistory(
            QStringLiteral("a red fox in the snow, cinematic light"));
    const auto stored = LocalDataManager::shared().getPromptHistory();
    // Every pass saves the same text, so the test asks for at least one entry more than at the
    // start and holds whether repeats are kept or merged.
    if (!stored || stored->size() < entries + 1)
        state.SkipWithError("the prompt was not added");
    state.counters["fileKiB"] = double(QFileInfo(PreferencesStore::standardFilePath()).size()) / 1024.0;
}
BENCHMARK(BM_AddPromptToHistory)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Times reading the style list back out of the preferences, decoding included. The list is written
// once, under the key that the cache reads.
void BM_ReadStyleCache(benchmark::State &state)
{
    DataFolder folder;
    QList<StyleDataModel> styles {StyleDataModel::noneStyle()};
    // Starts at 1 because the "none" style already fills the first place, which makes 1,000 styles
    // in all for an argument of 1,000.
    for (int index = 1; index < state.range(0); ++index)
        styles.append({imageUrl(index, 0), QStringLiteral("Style %1").arg(index),
            QStringLiteral(", ") + sentence(index)});
    Helper::shared().saveListToDefaults(styles, PreferenceKeys::styleDataFromAPI);
    for (auto _ : state) {
        auto cached = CatalogueCache::styles();
        if (!cached || cached->size() != styles.size())
            state.SkipWithError("the styles did not decode");
        benchmark::DoNotOptimize(cached);
    }
}
BENCHMARK(BM_ReadStyleCache)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same measurement for ideas, which are written and read through CatalogueCache on both sides.
void BM_ReadIdeaCache(benchmark::State &state)
{
    DataFolder folder;
    QList<PromptStabilityData> ideas;
    for (int index = 0; index < state.range(0); ++index) {
        // Only these four fields are set, the numbers as text; each idea is then converted to a
        // project record, and it is the records that are cached.
        StabilityIdeasFromAPIModel idea;
        idea.prompt = sentence(index);
        idea.imgSrc = imageUrl(index, 0);
        idea.width = QStringLiteral("768");
        idea.steps = QStringLiteral("40");
        ideas.append(PromptStabilityData(idea));
    }
    CatalogueCache::saveIdeas(ideas);
    for (auto _ : state) {
        auto cached = CatalogueCache::ideas();
        if (!cached || cached->size() != ideas.size())
            state.SkipWithError("the ideas did not decode");
        benchmark::DoNotOptimize(cached);
    }
}
BENCHMARK(BM_ReadIdeaCache)->Arg(1000)->Unit(benchmark::kMillisecond);

// Plain strings with the same sentences as the styles and ideas, so the difference from those two
// shows roughly what the extra fields cost.
void BM_ReadRandomPromptCache(benchmark::State &state)
{
    DataFolder folder;
    QStringList prompts;
    for (int index = 0; index < state.range(0); ++index)
        prompts.append(sentence(index));
    Helper::shared().saveListToDefaults(prompts, PreferenceKeys::randomPromptFromAPI);
    for (auto _ : state) {
        auto cached = CatalogueCache::randomPrompts();
        if (!cached || cached->size() != prompts.size())
            state.SkipWithError("the prompts did not decode");
        benchmark::DoNotOptimize(cached);
    }
}
BENCHMARK(BM_ReadRandomPromptCache)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

// Written out instead of using BENCHMARK_MAIN because the Qt application object has to exist
// before any benchmark runs and must outlive them all. Initialize then takes the benchmark options
// out of the arguments.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
