#pragma once

#include "cli/ConsoleOutput.h"

// `brisma projects`: the stored projects, as the projects screen lists them, in text or JSON.
// The store must have been opened first. With search words, only the projects whose prompt
// has them, as the projects screen's search field narrows its grid.
class ProjectsCommand
{
public:
    static int run(bool asJson, const QString &searchWords, ConsoleOutput &output);
};
