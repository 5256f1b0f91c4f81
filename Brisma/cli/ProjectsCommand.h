#pragma once

#include "cli/ConsoleOutput.h"

// `brisma projects`: the stored projects, as the projects screen lists them, in text or JSON.
// The store must have been opened first. With search words, only the projects whose prompt
// has them, as the projects screen's search field narrows its grid; with favouritesOnly, only
// the starred ones (or those with a starred picture). Each shows its id, for brisma delete.
class ProjectsCommand
{
public:
    static int run(bool asJson, const QString &searchWords, ConsoleOutput &output, bool favouritesOnly = false);
};
