#pragma once

#include "cli/CreateOptions.h"

#include <QString>
#include <optional>

// One checked run of the command line: which command, with what.
struct CommandLineInvocation
{
    enum class Command { help, create, projects, history, deleteProjects, restore, trash, exportProjects };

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
    // projects and export: only the starred projects (or those with a starred picture).
    bool favouritesOnly = false;
    // delete and restore: the projects (restore: or pictures) named, by id or the start of one.
    QStringList ids;
    // trash: empty it instead of listing it.
    bool emptyTrash = false;
    // export: the ZIP file (a name ending in .zip) or the folder to write.
    QString exportTarget;
};
