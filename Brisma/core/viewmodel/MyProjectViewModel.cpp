/*
 * Keeps two lists: m_loaded, the drafts read from the store, and promptStabilityData, the shown
 * part, which matching() derives from the search text and the query. Loads, whole or page by page,
 * fill m_loaded; search() and setQuery() only derive the shown list again, without loading the
 * projects anew. The trash and favourite actions write to the store first and touch the lists only
 * once the write has succeeded, so a failed action leaves both as they were. Where reloadModelView
 * is called, the lists are already final.
 */
#include "core/viewmodel/MyProjectViewModel.h"

#include "core/model/PromptSearchQuery.h"
#include "store/DBManager.h"

#include <algorithm>
#include <QSet>

namespace {

// Drops, in place, the projects whose isDraft is false, so that both ways of loading leave the
// same kind of entry in m_loaded. A page can shrink here, even to nothing.
void keepDrafts(QList<PromptStabilityData> &projects)
{
    projects.removeIf([](const PromptStabilityData &project) { return !project.isDraft; });
}

} // namespace

void MyProjectViewModel::loadProjects()
{
    ObjectStore *store = DBManager::shared().localDB();
    if (!store)
        return;
    // Ends a load in pages that is still under way; otherwise loadMoreProjects would append
    // projects that this full read already holds.
    m_pageStore = nullptr;
    QList<PromptStabilityData> projects;
    const StoreResult read = store->readAllPromptStabilityData(projects);
    keepDrafts(projects);
    replaceLoaded(std::move(projects), read.errorMessage());
}

void MyProjectViewModel::loadFirstProjects(int count)
{
    const ObjectStore *store = DBManager::shared().localDB();
    if (!store)
        return;
    // readPage needs both set first: the store to compare with the open one, and a default
    // position, which stands for the first project.
    m_pageStore = store;
    m_next = {};
    QList<PromptStabilityData> page;
    if (readPage(count, page))
        replaceLoaded(std::move(page), QString());
}

bool MyProjectViewModel::loadMoreProjects(int count)
{
    QList<PromptStabilityData> page;
    // The order of the tests matters: readPage dereferences m_pageStore, so hasMoreToLoad() has to
    // hold first. A page of 20 records without a draft among them is empty after keepDrafts, and
    // the result is false while hasMoreToLoad() may still be true; only hasMoreToLoad() tells the
    // end of the load.
    if (!hasMoreToLoad() || !readPage(count, page) || page.isEmpty())
        return false;
    m_loaded.append(page);
    // In the store's order a new page belongs after everything shown, so filtering the page alone
    // is enough. In the other orders a new project may belong anywhere, so the whole of m_loaded
    // is filtered and sorted again.
    if (m_query.order == LibraryQuery::Order::oldestFirst)
        promptStabilityData.append(matching(page));
    else
        promptStabilityData = matching(m_loaded);
    return true;
}

bool MyProjectViewModel::readPage(int count, QList<PromptStabilityData> &page)
{
    // The store is closed or replaced (another data folder): what was read is all there is.
    if (m_pageStore != DBManager::shared().localDB()) {
        m_pageStore = nullptr;
        return false;
    }
    ProjectsPage read;
    if (const StoreResult outcome = m_pageStore->readPromptStabilityDataPage(m_next, count, read); !outcome) {
        failLoad(outcome.errorMessage());
        return false;
    }
    // The position moves on only after a good read. On the last page m_pageStore is cleared, which
    // makes hasMoreToLoad() false, but the page itself is still handed back.
    m_next = read.next;
    if (read.isLast)
        m_pageStore = nullptr;
    keepDrafts(read.projects);
    page = std::move(read.projects);
    return true;
}

void MyProjectViewModel::failLoad(const QString &reason)
{
    // Never a partial list: as when the whole file could not be read.
    m_pageStore = nullptr;
    replaceLoaded({}, reason);
}

void MyProjectViewModel::replaceLoaded(QList<PromptStabilityData> projects, const QString &error)
{
    loadError = error;
    m_loaded = std::move(projects);
    promptStabilityData = matching(m_loaded);
    if (reloadModelView)
        reloadModelView();
}

// Goes by _id in both lists. A project hidden by the search or a filter is removed from m_loaded
// too, but the result is then false, since it tells only of the shown list. reloadModelView is not
// called here.
bool MyProjectViewModel::removeProject(const PromptStabilityData &project)
{
    const auto sameObject = [&](const PromptStabilityData &entry) { return entry._id == project._id; };
    m_loaded.removeIf(sameObject);
    const auto found = std::find_if(promptStabilityData.begin(), promptStabilityData.end(), sameObject);
    if (found == promptStabilityData.end())
        return false;
    promptStabilityData.erase(found);
    return true;
}

void MyProjectViewModel::search(const QString &typed)
{
    m_searchText = typed;
    // Starts from m_loaded and not from the shown list, so shortening the typed text brings back
    // projects that a narrower search had hidden.
    promptStabilityData = matching(m_loaded);
    if (reloadModelView)
        reloadModelView();
}

// Applies the search first, then the query's filters and order. The index only says which ids
// match, so the loop walks `projects` to keep their order: with A, B, C loaded and C and A
// matching, found is A, C.
QList<PromptStabilityData> MyProjectViewModel::matching(const QList<PromptStabilityData> &projects) const
{
    const PromptSearchQuery query(m_searchText);
    if (query.isEmpty())
        return m_query.apply(projects);
    QList<PromptStabilityData> found;
    ObjectStore *store = DBManager::shared().localDB();
    // Without an open store there are no ids either, and the search falls through to the prompts
    // in memory.
    if (const auto ids = store ? store->searchProjects(query) : std::nullopt) {
        for (const PromptStabilityData &project : projects) {
            if (ids->contains(project._id))
                found.append(project);
        }
        return m_query.apply(found);
    }
    // A file without its index is searched by reading the prompts.
    for (const PromptStabilityData &project : projects) {
        if (query.matches(project.propmt.value_or(QString())))
            found.append(project);
    }
    return m_query.apply(found);
}

void MyProjectViewModel::setQuery(const LibraryQuery &query)
{
    m_query = query;
    promptStabilityData = matching(m_loaded);
    if (reloadModelView)
        reloadModelView();
}

QList<QUuid> MyProjectViewModel::shownIds() const
{
    QList<QUuid> ids;
    ids.reserve(promptStabilityData.size());
    for (const PromptStabilityData &project : promptStabilityData)
        ids.append(project._id);
    return ids;
}

std::optional<TrashBatch> MyProjectViewModel::trashProjects(const QList<QUuid> &ids)
{
    actionError.clear();
    ObjectStore *store = DBManager::shared().localDB();
    if (!store) {
        actionError = QStringLiteral("The projects file is not open.");
        return std::nullopt;
    }
    const StoreResult trashed
        = store->write([&] { return store->trashProjects(ids, DBManager::shared().now()); });
    if (!trashed) {
        actionError = trashed.errorMessage();
        return std::nullopt;
    }
    // A set, so that each listed project costs one lookup: trashing 50 of 1000 takes 1000 lookups
    // per list instead of up to 50000 comparisons.
    const QSet<QUuid> gone(ids.cbegin(), ids.cend());
    const auto isGone = [&](const PromptStabilityData &project) { return gone.contains(project._id); };
    m_loaded.removeIf(isGone);
    promptStabilityData.removeIf(isGone);
    if (reloadModelView)
        reloadModelView();
    // The first list names whole projects, the second single pictures; restore() takes a batch of
    // either kind.
    return TrashBatch {ids, {}};
}

// Works on a copy read from the store, so index counts in the stored resultImages, not in the
// listed copy. No open store, an unknown project and an index outside 0 to size - 1 all end with
// the same message.
std::optional<TrashBatch> MyProjectViewModel::trashPicture(const QUuid &projectId, qsizetype index)
{
    actionError.clear();
    ObjectStore *store = DBManager::shared().localDB();
    auto project = store ? store->promptStabilityData(projectId) : std::nullopt;
    if (!project || index < 0 || index >= project->resultImages.size()) {
        actionError = QStringLiteral("The picture is no longer in the library.");
        return std::nullopt;
    }
    // The batch returned then names the project and not the picture, so an undo brings back the
    // whole project.
    if (project->resultImages.size() == 1)
        return trashProjects({projectId});
    // Read before the write: the project handed to trashResultImage is listed afterwards without
    // this picture, so index would then mean another picture or none.
    const QUuid pictureId = project->resultImages.at(index)._id;
    const StoreResult trashed
        = store->write([&] { return store->trashResultImage(*project, index, DBManager::shared().now()); });
    if (!trashed) {
        actionError = trashed.errorMessage();
        return std::nullopt;
    }
    replaceProject(*project);
    if (reloadModelView)
        reloadModelView();
    return TrashBatch {{}, {pictureId}};
}

bool MyProjectViewModel::restore(const TrashBatch &batch)
{
    actionError.clear();
    ObjectStore *store = DBManager::shared().localDB();
    if (!store) {
        actionError = QStringLiteral("The projects file is not open.");
        return false;
    }
    if (const StoreResult restored = store->write([&] { return store->restore(batch); }); !restored) {
        actionError = restored.errorMessage();
        return false;
    }
    // Each project comes back in its place in the store's order.
    loadProjects();
    // The write to the store decides the result; a reload that fails is told through loadError
    // instead.
    return true;
}

bool MyProjectViewModel::setFavourite(const QList<QUuid> &ids, bool favourite)
{
    actionError.clear();
    ObjectStore *store = DBManager::shared().localDB();
    if (!store) {
        actionError = QStringLiteral("The projects file is not open.");
        return false;
    }
    if (const StoreResult starred = store->write([&] { return store->setFavourite(ids, favourite); }); !starred) {
        actionError = starred.errorMessage();
        return false;
    }
    const QSet<QUuid> changed(ids.cbegin(), ids.cend());
    // The two lists hold separate copies of a project, so changing one does not reach the other.
    for (QList<PromptStabilityData> *list : {&m_loaded, &promptStabilityData}) {
        for (PromptStabilityData &project : *list) {
            if (changed.contains(project._id))
                project.isFavourite = favourite;
        }
    }
    // Unstarring under the Favourites filter takes the project off the list.
    if (m_query.favouritesOnly && !favourite)
        promptStabilityData = matching(m_loaded);
    if (reloadModelView)
        reloadModelView();
    return true;
}

bool MyProjectViewModel::setPictureFavourite(const QUuid &projectId, const QUuid &pictureId, bool favourite)
{
    actionError.clear();
    ObjectStore *store = DBManager::shared().localDB();
    if (!store) {
        actionError = QStringLiteral("The projects file is not open.");
        return false;
    }
    const StoreResult starred
        = store->write([&] { return store->setPictureFavourite(pictureId, favourite); });
    if (!starred) {
        actionError = starred.errorMessage();
        return false;
    }
    // The store finds the picture by its own id; projectId only narrows which listed copies are
    // updated.
    for (QList<PromptStabilityData> *list : {&m_loaded, &promptStabilityData}) {
        for (PromptStabilityData &project : *list) {
            if (project._id != projectId)
                continue;
            for (ResultImage &image : project.resultImages) {
                if (image._id == pictureId)
                    image.isFavourite = favourite;
            }
        }
    }
    // m_loaded already carries the new star, so the filter judges the project by its current
    // state.
    if (m_query.favouritesOnly && !favourite)
        promptStabilityData = matching(m_loaded);
    if (reloadModelView)
        reloadModelView();
    return true;
}

// Swaps the entry in place without filtering or sorting again, so it keeps its position. Calling
// reloadModelView is left to the caller, as trashPicture does.
bool MyProjectViewModel::replaceProject(const PromptStabilityData &project)
{
    bool found = false;
    for (QList<PromptStabilityData> *list : {&m_loaded, &promptStabilityData}) {
        for (PromptStabilityData &entry : *list) {
            if (entry._id == project._id) {
                entry = project;
                found = true;
            }
        }
    }
    return found;
}
