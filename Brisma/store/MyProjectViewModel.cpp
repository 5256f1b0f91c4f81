/*
 * Loads the draft projects from the object store and narrows them by a typed search. m_loaded
 * keeps the result of the last load and matching() works out the shown list from it, so a changed
 * search needs no new load. The search text outlives a load and is applied to the new list.
 */
#include "store/MyProjectViewModel.h"

#include "core/PromptSearchQuery.h"
#include "store/DBManager.h"

#include <algorithm>

void MyProjectViewModel::loadProjects()
{
    ObjectStore *store = DBManager::shared().localDB();
    if (!store)
        return;
    QList<PromptStabilityData> projects;
    const StoreResult read = store->readAllPromptStabilityData(projects);
    loadError = read.errorMessage();
    projects.removeIf([](const PromptStabilityData &project) { return !project.isDraft; });
    m_loaded = std::move(projects);
    promptStabilityData = matching(m_loaded);
    if (reloadModelView)
        reloadModelView();
}

bool MyProjectViewModel::removeProject(const PromptStabilityData &project)
{
    const auto sameObject = [&](const PromptStabilityData &entry) { return entry._id == project._id; };
    // Taken from m_loaded as well, or the next search would bring the project back. A project
    // hidden by the current search is removed here, yet the result is false.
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
    // No store, or no answer from its index, leads to the slower reading below; an empty set is an
    // answer and shows nothing.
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
