#pragma once

#include "cli/ConsoleOutput.h"

// `brisma history`: the prompt history, newest first, or clearing it.
class HistoryCommand
{
public:
    static int run(bool clear, ConsoleOutput &output);
};
