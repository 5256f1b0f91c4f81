#pragma once

#include "platform/ui/IndexPath.h"

#include <QRect>
#include <QString>

// Where one element of a collection goes: a cell, or a supplementary view (a section header)
// of some kind.
struct CollectionViewLayoutAttributes
{
    IndexPath indexPath;
    QRect frame;
    QString supplementaryKind; // empty for a cell

    bool isCell() const { return supplementaryKind.isEmpty(); }
};
