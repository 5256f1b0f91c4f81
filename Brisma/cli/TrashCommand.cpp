/*
 * Moves projects to the Trash, restores projects and pictures from it, and lists or empties it.
 * Each command opens the store first, and a failure there or in a later step prints its message
 * and returns the failure code. Deleting and restoring collect the known ids, let IdResolver turn
 * the typed words into whole ids, and change the store only when that succeeds. Listed entries go
 * to print(), while confirmations and errors go to printError().
 */
#include "cli/TrashCommand.h"

#include "cli/ExitCode.h"
#include "cli/IdResolver.h"
#include "core/viewmodel/MyProjectViewModel.h"
#include "store/DBManager.h"

#include <QSet>
#include <algorithm>

namespace {

// Prints the reason itself when it returns null, so callers only have to return the failure code.
ObjectStore *openStore(ConsoleOutput &output)
{
    ObjectStore *store = DBManager::shared().localDB();
    if (!store)
        output.printError(
            QStringLiteral("The project store could not be opened: %1").arg(DBManager::shared().openError()));
    return store;
}

QString promptOf(const PromptStabilityData &project)
{
    // Works on a copy whose line breaks become spaces, so that a listed entry stays on one line.
    QString prompt = project.propmt.value_or(QStringLiteral("(no prompt)"));
    prompt.replace(u'\n', u' ');
    return prompt;
}

QString projectsText(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 project") : QStringLiteral("%1 projects").arg(count);
}

} // namespace

int TrashCommand::deleteProjects(const QStringList &ids, ConsoleOutput &output)
{
    if (!openStore(output))
        return ExitCode::failure;
    MyProjectViewModel projects;
    projects.loadProjects();
    if (!projects.loadError.isEmpty()) {
        output.printError(projects.loadError);
        return ExitCode::failure;
    }
    QList<QUuid> known;
    for (const PromptStabilityData &project : projects.loaded())
        known.append(project._id);
    QString error;
    const QList<QUuid> named = IdResolver(known).resolve(ids, error);
    // One id that cannot be resolved empties the whole list, so nothing is moved unless every id
    // was found.
    if (named.isEmpty()) {
        output.printError(error);
        return ExitCode::failure;
    }
    if (!projects.trashProjects(named)) {
        output.printError(projects.actionError);
        return ExitCode::failure;
    }
    // Counts the resolved ids, not the typed words: a project named twice counts once.
    output.printError(QStringLiteral("Moved %1 to the Trash; brisma restore ID brings one back, for %2 days.")
                          .arg(projectsText(named.size()))
                          .arg(DBManager::trashDays));
    return ExitCode::success;
}

int TrashCommand::restore(const QStringList &ids, ConsoleOutput &output)
{
    ObjectStore *store = openStore(output);
    if (!store)
        return ExitCode::failure;
    TrashContents trash;
    if (const StoreResult read = store->readTrash(trash); !read) {
        output.printError(read.errorMessage());
        return ExitCode::failure;
    }
    QList<QUuid> known;
    // Project and picture ids share one list for the resolver, so a typed start must be unique
    // across both kinds. This set remembers which of them are pictures.
    QSet<QUuid> pictures;
    for (const TrashedProject &trashed : trash.projects)
        known.append(trashed.project._id);
    for (const TrashedPicture &trashed : trash.pictures) {
        known.append(trashed.picture()._id);
        pictures.insert(trashed.picture()._id);
    }
    QString error;
    const QList<QUuid> named = IdResolver(known).resolve(ids, error);
    if (named.isEmpty()) {
        // The resolver words its message for projects, but here the id could also be a picture's.
        // The replacement depends on the exact wording in IdResolver::resolve(); its other
        // messages pass through unchanged.
        output.printError(error.replace(QStringLiteral("No project has"), QStringLiteral("Nothing in the Trash has")));
        return ExitCode::failure;
    }
    TrashBatch batch;
    // Sorts each id into the list for its kind. Two projects and one picture end in the message
    // "Restored 2 projects and 1 picture."
    for (const QUuid &id : named)
        (pictures.contains(id) ? batch.pictureIds : batch.projectIds).append(id);
    // The whole batch goes through a single write() call, and its result decides whether anything
    // is reported as restored.
    if (const StoreResult restored = store->write([&] { return store->restore(batch); }); !restored) {
        output.printError(restored.errorMessage());
        return ExitCode::failure;
    }
    QStringList parts;
    if (!batch.projectIds.isEmpty())
        parts.append(projectsText(batch.projectIds.size()));
    if (!batch.pictureIds.isEmpty())
        parts.append(batch.pictureIds.size() == 1 ? QStringLiteral("1 picture")
                                                   : QStringLiteral("%1 pictures").arg(batch.pictureIds.size()));
    output.printError(QStringLiteral("Restored %1.").arg(parts.join(QStringLiteral(" and "))));
    return ExitCode::success;
}

int TrashCommand::list(bool empty, ConsoleOutput &output)
{
    ObjectStore *store = openStore(output);
    if (!store)
        return ExitCode::failure;
    if (empty) {
        int removed = 0;
        if (const StoreResult emptied = store->write([&] { return store->emptyTrash(std::nullopt, &removed); });
            !emptied) {
            output.printError(emptied.errorMessage());
            return ExitCode::failure;
        }
        // removed starts at 0 and is filled in by emptyTrash(), so 0 tells an already empty Trash
        // from one just emptied.
        output.printError(removed == 0 ? QStringLiteral("The Trash was already empty.")
                                       : QStringLiteral("The Trash was emptied (%1 removed for good).").arg(removed));
        return ExitCode::success;
    }
    TrashContents trash;
    if (const StoreResult read = store->readTrash(trash); !read) {
        output.printError(read.errorMessage());
        return ExitCode::failure;
    }
    if (trash.isEmpty()) {
        output.printError(QStringLiteral("The Trash is empty."));
        return ExitCode::success;
    }
    // Read once, so that all entries are measured against the same moment.
    const QDateTime now = DBManager::shared().now();
    const auto when = [&](const QDateTime &trashedAt) {
        // daysTo() counts changes of date, not full 24-hour spans: from 23:55 to 00:05 the next
        // night is one day. An entry past its term would give a negative number, which is shown as
        // 0.
        const qint64 left = std::max<qint64>(0, now.daysTo(trashedAt.addDays(DBManager::trashDays)));
        return QStringLiteral("deleted %1, %2 days left")
            .arg(trashedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")))
            .arg(left);
    };
    // Projects come first and pictures after them, each with its id in the brace-free form that
    // restore() matches against.
    for (const TrashedProject &trashed : trash.projects) {
        output.print(QStringLiteral("%1  %2  %3 (%4 pictures)")
                         .arg(trashed.project._id.toString(QUuid::WithoutBraces), when(trashed.trashedAt),
                             promptOf(trashed.project))
                         .arg(trashed.project.resultImages.size()));
    }
    // A picture is described by the prompt of the project recorded with it.
    for (const TrashedPicture &trashed : trash.pictures) {
        output.print(QStringLiteral("%1  %2  a picture of: %3")
                         .arg(trashed.picture()._id.toString(QUuid::WithoutBraces), when(trashed.trashedAt),
                             promptOf(trashed.project)));
    }
    return ExitCode::success;
}
