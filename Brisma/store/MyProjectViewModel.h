#pragma once

#include "store/PromptStabilityData.h"

#include <QList>
#include <QString>
#include <functional>

// The projects list behind the projects screen.
class MyProjectViewModel
{
public:
    // The projects shown: all stored ones, or those matching the search.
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

    // Shows only the loaded projects whose prompt matches the typed words (every one when
    // none are typed), in the same order, and then calls reloadModelView.
    void search(const QString &typed);
    const QString &searchText() const { return m_searchText; }

private:
    QList<PromptStabilityData> matching(const QList<PromptStabilityData> &projects) const;

    // Everything the last load found, less what was removed since.
    QList<PromptStabilityData> m_loaded;
    QString m_searchText;
};
