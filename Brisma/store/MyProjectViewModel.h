#pragma once

#include "store/PromptStabilityData.h"

#include <QList>
#include <functional>

// The projects list behind the projects screen.
class MyProjectViewModel
{
public:
    QList<PromptStabilityData> promptStabilityData;
    // Set by the screen before each load.
    std::function<void()> reloadModelView;
    // Why the last load could not read the stored projects; empty after a load that did.
    QString loadError;

    // Replaces the list with the stored projects, in the store's own order, and then calls
    // reloadModelView. Without an open store it does nothing at all. When the file cannot be
    // read the list is emptied, loadError says why, and reloadModelView is called.
    void loadProjects();

    // Removes the entry that is the same stored object as project (same _id, whatever its
    // field values); false when the list holds no such entry.
    bool removeProject(const PromptStabilityData &project);
};
