#pragma once

#include "core/model/PromptStabilityData.h"
#include "store/ObjectStore.h"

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

    // The same in pages, so that a screen can show the first projects before the rest are read:
    // replaces the list with the first `count` stored projects and calls reloadModelView;
    // loadMoreProjects then appends the next ones while hasMoreToLoad(). A page that cannot be
    // read empties the list as a failed load does.
    void loadFirstProjects(int count);
    // Appends the next `count` stored projects (to the shown list those matching the search),
    // without calling reloadModelView (unless the page could not be read); false when it
    // appended none.
    bool loadMoreProjects(int count);
    bool hasMoreToLoad() const { return m_pageStore != nullptr; }

    // Removes the entry that is the same stored object as project (same _id, whatever its
    // field values); false when the list holds no such entry.
    bool removeProject(const PromptStabilityData &project);

    // Shows only the loaded projects whose prompt matches the typed words (every one when
    // none are typed), in the same order, and then calls reloadModelView.
    void search(const QString &typed);
    const QString &searchText() const { return m_searchText; }

private:
    QList<PromptStabilityData> matching(const QList<PromptStabilityData> &projects) const;
    // Reads the page after m_next; false when the store is no longer the one the load began
    // with (the load ends with what it read) or the page could not be read (the load failed).
    bool readPage(int count, QList<PromptStabilityData> &page);
    void failLoad(const QString &reason);
    // What a load found becomes the list (the shown part of it matching the search), and the
    // screen is told.
    void replaceLoaded(QList<PromptStabilityData> projects, const QString &error);

    // Everything the last load found, less what was removed since.
    QList<PromptStabilityData> m_loaded;
    QString m_searchText;
    // While a load in pages is not finished: the store it reads (a page is only read from the
    // store the load began with) and where its next page starts.
    const ObjectStore *m_pageStore = nullptr;
    ProjectsPage::Position m_next;
};
