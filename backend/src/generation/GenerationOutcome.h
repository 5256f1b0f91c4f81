#pragma once

#include "generation/GeneratedPicture.h"

#include <QList>
#include <QString>

// What a generator gives back: the pictures, or the reason there are none.
struct GenerationOutcome
{
    QList<GeneratedPicture> pictures;
    QString error; // empty on success
    // The failure lies with the server (unreachable, broken, overloaded), not with the request:
    // another server may well make it.
    bool serverFault = false;

    bool ok() const { return error.isEmpty(); }
    static GenerationOutcome failure(const QString &reason) { return {{}, reason}; }
    static GenerationOutcome fault(const QString &reason) { return {{}, reason, true}; }
};
