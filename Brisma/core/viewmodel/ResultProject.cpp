/*
 * Turns a reply into a draft project and adds it to the local store inside write(). A closed store
 * or two failed writes come back as an Outcome without a project but with a message, so callers
 * must check `project` before using it.
 */
#include "core/viewmodel/ResultProject.h"

#include "platform/Diagnostics.h"
#include "store/DBManager.h"
#include "store/ObjectStore.h"

ResultProject::Outcome ResultProject::store(const CutOutModel &reply, const std::optional<QString> &projectPrompt)
{
    PromptStabilityData project = PromptStabilityData(reply);
    project.isDraft = true;
    // No value keeps the prompt that came with the reply, whereas an empty string replaces it.
    if (projectPrompt)
        project.propmt = *projectPrompt;
    qCDebug(lcDiagnostics) << "stabilityData " << project;

    ObjectStore *store = DBManager::shared().localDB();
    if (!store) {
        const QString reason = DBManager::shared().openError();
        return {std::nullopt,
            reason.isEmpty() ? QStringLiteral("The project store is not open.")
                             : QStringLiteral("The project store is not open: %1").arg(reason)};
    }
    // The project is captured by reference, so both attempts work on the one object returned at
    // the end.
    const auto add = [store, &project] { return store->add(project); };
    StoreResult stored = store->write(add);
    // The command line's write may have held the file just past the wait; one more try before
    // the result is given up.
    if (!stored)
        stored = store->write(add);
    if (!stored) {
        qCDebug(lcDiagnostics) << "Storing the result failed:" << stored.errorMessage();
        return {std::nullopt, stored.errorMessage()};
    }
    return {project, QString()};
}
