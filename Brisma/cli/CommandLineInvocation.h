#pragma once

#include "cli/CreateOptions.h"

#include <QString>
#include <optional>

// One checked run of the command line: which command, with what.
struct CommandLineInvocation
{
    enum class Command { help, create, projects, history };

    Command command = Command::help;
    // Where the store and the preferences live for this run; absent: the configured folder.
    std::optional<QString> dataDir;
    // For help: the command whose help was asked for (empty: the overview).
    QString helpTopic;

    CreateOptions create;
    bool projectsAsJson = false;
    bool clearHistory = false;
    // projects and history: only the entries whose prompt has these words (empty: all).
    QString searchWords;
};
