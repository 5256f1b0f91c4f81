#pragma once

#include "core/model/PromptStabilityData.h"
#include "core/viewmodel/LibraryQuery.h"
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

    // The order and filters shown, combined with the search; calls reloadModelView.
    void setQuery(const LibraryQuery &query);
    const LibraryQuery &query() const { return m_query; }

    // Why the last action below failed; empty after one that worked.
    QString actionError;

    // Moves the projects to the Trash in one write (all or none), drops them from the lists and
    // calls reloadModelView. What an Undo puts back; absent (actionError set) on failure.
    std::optional<TrashBatch> trashProjects(const QList<QUuid> &ids);
    // Moves the picture at index of the project to the Trash and shows the project with its
    // new first picture at once. The project's last picture takes the project with it.
    std::optional<TrashBatch> trashPicture(const QUuid &projectId, qsizetype index);
    // Puts back what a delete (or the Trash view) moved to the Trash, each project in its place,
    // and reloads the list.
    bool restore(const TrashBatch &batch);
    // Stars or unstars the projects, in the store and in the lists; calls reloadModelView.
    bool setFavourite(const QList<QUuid> &ids, bool favourite);
    // Stars or unstars one picture of a listed project.
    bool setPictureFavourite(const QUuid &projectId, const QUuid &pictureId, bool favourite);
    // Replaces the listed copy of a project (same _id) with this one: a picture deleted or
    // starred elsewhere shows at once. False when the list has no such project.
    bool replaceProject(const PromptStabilityData &project);
    // Every loaded project (not only those shown), for the selection's bookkeeping.
    const QList<PromptStabilityData> &loaded() const { return m_loaded; }
    // The ids of the projects shown, in the order shown.
    QList<QUuid> shownIds() const;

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
    LibraryQuery m_query;
    // While a load in pages is not finished: the store it reads (a page is only read from the
    // store the load began with) and where its next page starts.
    const ObjectStore *m_pageStore = nullptr;
    ProjectsPage::Position m_next;
};
