#pragma once

#include <QList>
#include <QString>
#include <optional>

// What deleting the shown image of a project does to the project and to the sheet's current
// index. The image to remove is found by address, the first one that matches, so a project that
// holds the same address twice loses the first copy.
struct ProjectImageRemoval
{
    int position = 0; // index in the project's image list to remove
    bool removesProject = false; // it is the project's only image: the project goes with it
    int nextImageIndex = 0; // the index the sheet shows afterwards (when the project stays)

    // Nothing when the current index names no image or no image has its address.
    static std::optional<ProjectImageRemoval> plan(
        const QList<std::optional<QString>> &imageUrls, int currentImageIndex);
};
