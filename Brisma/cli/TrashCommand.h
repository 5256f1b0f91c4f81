#pragma once

#include "cli/ConsoleOutput.h"

#include <QStringList>

// `brisma delete`, `brisma restore` and `brisma trash`: projects go to the Trash, come back from
// it, and the Trash is listed or emptied. The store must have been opened first.
class TrashCommand
{
public:
    // Moves the projects named (by id, or its start) to the Trash, all or none.
    static int deleteProjects(const QStringList &ids, ConsoleOutput &output);
    // Brings back the projects or pictures of the Trash named.
    static int restore(const QStringList &ids, ConsoleOutput &output);
    // Lists the Trash, most recently deleted first, or empties it for good.
    static int list(bool empty, ConsoleOutput &output);
};
