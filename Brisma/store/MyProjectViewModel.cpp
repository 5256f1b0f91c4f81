#include "store/MyProjectViewModel.h"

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
    promptStabilityData = std::move(projects);
    if (reloadModelView)
        reloadModelView();
}

bool MyProjectViewModel::removeProject(const PromptStabilityData &project)
{
    const auto found = std::find_if(promptStabilityData.begin(), promptStabilityData.end(),
        [&](const PromptStabilityData &entry) { return entry._id == project._id; });
    if (found == promptStabilityData.end())
        return false;
    promptStabilityData.erase(found);
    return true;
}
