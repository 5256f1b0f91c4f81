#include "screens/library/ProjectImageRemoval.h"

std::optional<ProjectImageRemoval> ProjectImageRemoval::plan(
    const QList<std::optional<QString>> &imageUrls, int currentImageIndex)
{
    if (currentImageIndex < 0 || currentImageIndex >= imageUrls.size())
        return std::nullopt;
    const std::optional<QString> &shownUrl = imageUrls.at(currentImageIndex);
    const qsizetype found = imageUrls.indexOf(shownUrl);
    if (found < 0)
        return std::nullopt;

    ProjectImageRemoval removal;
    removal.position = int(found);
    removal.removesProject = imageUrls.size() == 1;
    if (!removal.removesProject) {
        const int remaining = int(imageUrls.size()) - 1;
        // The image that moved into the removed place is shown; after removing the last one the
        // new last one is.
        removal.nextImageIndex = qMin(removal.position, remaining - 1);
    }
    return removal;
}
