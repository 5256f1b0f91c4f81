#pragma once

#include "generation/GeneratedPicture.h"

#include <QList>
#include <QString>

// What a generator gives back: the pictures, or the reason there are none.
struct GenerationOutcome
{
    QList<GeneratedPicture> pictures;
    QString error; // empty on success

    bool ok() const { return error.isEmpty(); }
    static GenerationOutcome failure(const QString &reason) { return {{}, reason}; }
};
