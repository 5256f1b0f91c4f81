#pragma once

#include <string>
#include <vector>

// Turns this process into another of the application's programs: the same process id, standard
// streams and arguments (the first one too, so messages name the command the person typed).
// C++ and the C library only, so that the launcher which uses it loads no Qt at all.
class ProgramHandOver
{
public:
    // The folder of the running program's file, symbolic links resolved; empty when unknown.
    static std::string ownFolder();

    // Starts `name` from the first of `folders` that holds it. Returns only when none could be
    // started, after saying why on standard error: with 127, as a shell does for a command it
    // cannot run.
    static int exec(const std::string &name, const std::vector<std::string> &folders, char **argv);
};
