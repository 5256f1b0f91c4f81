#pragma once

#include "cli/ConsoleOutput.h"

// `brisma history`: the prompt history, newest first (with search words, only the prompts that
// have them), or clearing it.
class HistoryCommand
{
public:
    static int run(bool clear, const QString &searchWords, ConsoleOutput &output);
};
