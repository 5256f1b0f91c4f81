#pragma once

// Implemented by the screen that opened a result screen (the create screen). When the result
// screen closes it reports whether its result was stored as a project, so the opener can point
// the user at the stored project.
class SavedInMyProject
{
public:
    virtual ~SavedInMyProject() = default;

    virtual void setArtSavedPopup(bool artSavedPopup) = 0;
};
