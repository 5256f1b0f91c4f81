#include "core/viewmodel/MyProjectViewModel.h"

#include "core/model/PromptSearchQuery.h"
#include "store/DBManager.h"

#include <algorithm>

namespace {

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
    m_pageStore = store;
    m_next = {};
    QList<PromptStabilityData> page;
    if (readPage(count, page))
        replaceLoaded(std::move(page), QString());
}

bool MyProjectViewModel::loadMoreProjects(int count)
{
    QList<PromptStabilityData> page;
    if (!hasMoreToLoad() || !readPage(count, page) || page.isEmpty())
        return false;
    m_loaded.append(page);
    promptStabilityData.append(matching(page));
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
    promptStabilityData = matching(m_loaded);
    if (reloadModelView)
        reloadModelView();
}

QList<PromptStabilityData> MyProjectViewModel::matching(const QList<PromptStabilityData> &projects) const
{
    const PromptSearchQuery query(m_searchText);
    if (query.isEmpty())
        return projects;
    QList<PromptStabilityData> found;
    ObjectStore *store = DBManager::shared().localDB();
    if (const auto ids = store ? store->searchProjects(query) : std::nullopt) {
        for (const PromptStabilityData &project : projects) {
            if (ids->contains(project._id))
                found.append(project);
        }
        return found;
    }
    // A file without its index is searched by reading the prompts.
    for (const PromptStabilityData &project : projects) {
        if (query.matches(project.propmt.value_or(QString())))
            found.append(project);
    }
    return found;
}
