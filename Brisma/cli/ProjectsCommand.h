#pragma once

#include "cli/ConsoleOutput.h"

// `brisma projects`: the stored projects, as the projects screen lists them, in text or JSON.
// The store must have been opened first.
class ProjectsCommand
{
public:
    static int run(bool asJson, ConsoleOutput &output);
};
