#pragma once

#include <QtGlobal>

class PromptStabilityData;

// Implemented by the projects screen, which opens the ideas sheet for a stored project.
// draftDeleted(project, true) comes just before the project's last image (and with it the project)
// is deleted from the store, so the screen can drop it from its list without a new query;
// draftDeleted(project, false) comes when the sheet is closed, so the screen can reload.
class DeletedDraftModel
{
public:
    virtual ~DeletedDraftModel() = default;

    virtual void draftDeleted(const PromptStabilityData &project, bool isDeleted) = 0;
    // The project changed in the sheet (a picture went to the Trash, a star): the screen shows it
    // at once, its new cover included.
    virtual void draftChanged(const PromptStabilityData &project) { Q_UNUSED(project); }
};
