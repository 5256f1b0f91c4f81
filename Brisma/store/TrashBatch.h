#pragma once

#include <QList>
#include <QUuid>

// What one delete moved to the Trash, so that its Undo puts back exactly that.
struct TrashBatch
{
    QList<QUuid> projectIds;
    QList<QUuid> pictureIds;

    bool isEmpty() const { return projectIds.isEmpty() && pictureIds.isEmpty(); }
};
