#pragma once

#include "core/model/PromptStabilityData.h"
#include "core/model/ResultImage.h"
#include "store/ProjectSearchIndex.h"
#include "store/StoreResult.h"
#include "store/TrashBatch.h"
#include "store/TrashContents.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class SqliteDatabase;
class SqliteStatement;

// One page of the stored projects, and where the next one starts.
struct ProjectsPage
{
    // Opaque to callers: only handed back for the next page.
    struct Position
    {
        qint64 key = 0;
    };
    QList<PromptStabilityData> projects;
    Position next;
    // No project is stored after this page.
    bool isLast = false;
};

// The embedded object database that keeps the projects: PromptStabilityData objects, their
// ResultImage objects and the ordered links between them, in one SQLite file whose schema
// version is kept in the file.
//
// Changes happen only inside write(): they all reach the file together when the block
// succeeds, or none of them does. A committed change survives the process being killed right
// after it. Objects are known by their _id.
//
// A deleted project or picture goes to the Trash first: it stays in the file, marked with the
// time it went, and every read below leaves it out until it is restored or the Trash emptied.
class ObjectStore
{
public:
    using MigrationBlock = std::function<void(quint64 oldSchemaVersion)>;

    // Version 2 added the stars and the Trash.
    static constexpr quint64 latestSchemaVersion = 2;

    struct Configuration
    {
        QString filePath;
        // At least latestSchemaVersion: the file is brought up to the structure this code reads.
        quint64 schemaVersion = latestSchemaVersion;
        // Called, inside the upgrade, with the version found in an existing file that is older.
        MigrationBlock migrationBlock;
        // How long a write waits for another process (the command line) to finish its own.
        int busyTimeoutMs = 2000;
    };

    // Opens the file, creating it and its folder when missing; absent, with errorMessage set,
    // when the file cannot be opened or was written with a newer schema. A file that is not a
    // projects file of ours (another program's database, no database at all, damaged) is never
    // changed: it is set aside beside it, under a name with the time, a new file is started
    // and setAsideMessage() tells the user.
    static std::unique_ptr<ObjectStore> open(const Configuration &configuration, QString *errorMessage);
    ~ObjectStore();

    const QString &filePath() const;
    // The schema version recorded in the file.
    quint64 storedSchemaVersion() const;
    // For the user, when the file found at open was set aside; empty otherwise.
    const QString &setAsideMessage() const { return m_setAsideMessage; }

    // Runs block as one write transaction: committed when it returns success, rolled back
    // (nothing stored) when it returns a failure or the commit fails.
    StoreResult write(const std::function<StoreResult()> &block);
    bool isInWriteTransaction() const { return m_inWrite; }

    // Inside write() only. Plain add: the project and its images are new objects; an _id
    // that is already stored fails.
    StoreResult add(const PromptStabilityData &project);
    // Deletes the project object; its images stay in the file, unlinked.
    StoreResult deleteObject(const PromptStabilityData &project);
    // Unlinks the image at index from the stored project's list and from this copy of it; the
    // image itself stays in the file.
    StoreResult removeResultImage(PromptStabilityData &project, qsizetype index);

    // Inside write() only. Stars or unstars the projects that are in the library (not in the Trash).
    StoreResult setFavourite(const QList<QUuid> &projectIds, bool favourite);
    // Stars or unstars one picture of a project in the library.
    StoreResult setPictureFavourite(const QUuid &pictureId, bool favourite);

    // Inside write() only. Moves every project of the list to the Trash, as of `when`; fails,
    // and so moves none, when one of them is not in the library.
    StoreResult trashProjects(const QList<QUuid> &projectIds, const QDateTime &when);
    // Moves the picture at index of the stored project (and of this copy of it) to the Trash;
    // its place in the project is kept for a restore.
    StoreResult trashResultImage(PromptStabilityData &project, qsizetype index, const QDateTime &when);
    // Brings back what a delete moved to the Trash; what is no longer there (restored or
    // emptied meanwhile) is passed over.
    StoreResult restore(const TrashBatch &batch);
    // Removes for good what went to the Trash before `before` (everything when absent): the
    // projects with all their pictures, and the pictures deleted on their own.
    StoreResult emptyTrash(const std::optional<QDateTime> &before, int *removed = nullptr);
    // Whether anything went to the Trash before `before`.
    bool hasTrashedBefore(const QDateTime &before) const;
    // The Trash, most recently deleted first; a failure, with contents left empty, when it
    // could not be read.
    StoreResult readTrash(TrashContents &contents) const;

    // All objects of a type, unsorted, in the store's own order (the order they were added).
    QList<PromptStabilityData> allPromptStabilityData() const;
    // The same, or a failure with projects left empty when the file could not be read
    // (held by another process for too long, damaged): never a partial list.
    StoreResult readAllPromptStabilityData(QList<PromptStabilityData> &projects) const;
    // The same in pages, for a caller that shows the first projects before the rest are read:
    // at most `limit` projects after `after` (a default Position is the start). Each page is
    // whole and read at once; a project added meanwhile comes in a later page, one deleted
    // meanwhile in none.
    StoreResult readPromptStabilityDataPage(
        const ProjectsPage::Position &after, int limit, ProjectsPage &page) const;
    // Every picture record in the file, linked or not, in the Trash or not.
    QList<ResultImage> allResultImages() const;
    std::optional<PromptStabilityData> promptStabilityData(const QUuid &id) const;

    // The _id of every project whose prompt matches, from the file's search index; absent
    // when the file has none (it could not be added), so that the caller reads instead.
    std::optional<QSet<QUuid>> searchProjects(const PromptSearchQuery &query) const;
    // Whether opening found the search index, had to build it, or could not.
    ProjectSearchIndex::Preparation searchIndexPreparation() const { return m_searchIndex; }

private:
    explicit ObjectStore(std::unique_ptr<SqliteDatabase> database);

    // Opens the file as it is found; notOurs when it must be set aside first.
    static std::unique_ptr<ObjectStore> withSearchIndex(std::unique_ptr<SqliteDatabase> database);
    static std::unique_ptr<ObjectStore> openFound(
        const Configuration &configuration, QString &reason, bool &notOurs, bool journalFound);
    StoreResult requireWrite() const;
    StoreResult failure(const QString &what) const;
    std::optional<qint64> projectKey(const QUuid &id) const;
    // The link position of the picture shown at index (the pictures not in the Trash, in order).
    std::optional<qint64> shownPosition(qint64 owner, qsizetype index) const;
    QList<PromptStabilityData> projects(const char *projectSql, const char *imageSql,
        const std::function<void(SqliteStatement &)> &bind, StoreResult *outcome = nullptr,
        QList<qint64> *keysOut = nullptr, QList<qint64> *trashedAtOut = nullptr) const;

    std::unique_ptr<SqliteDatabase> m_database;
    bool m_inWrite = false;
    ProjectSearchIndex::Preparation m_searchIndex = ProjectSearchIndex::Preparation::failed;
    QString m_setAsideMessage;
};
