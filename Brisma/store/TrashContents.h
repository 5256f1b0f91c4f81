#pragma once

#include "store/TrashedPicture.h"
#include "store/TrashedProject.h"

#include <QList>

// What the Trash holds, most recently deleted first.
struct TrashContents
{
    QList<TrashedProject> projects;
    QList<TrashedPicture> pictures;

    bool isEmpty() const { return projects.isEmpty() && pictures.isEmpty(); }
};
