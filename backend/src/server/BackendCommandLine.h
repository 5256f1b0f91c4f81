#pragma once

#include "server/BackendConfig.h"

#include <QProcessEnvironment>
#include <QStringList>

// Turns the executable's arguments and environment into a configuration, or into the text to print
// (help, or what is wrong) and the exit code to leave with.
class BackendCommandLine
{
public:
    struct Outcome
    {
        bool run = false;
        BackendConfig config;
        QString message; // help or an error, when not running
        int exitCode = 0;
    };

    static Outcome parse(const QStringList &arguments, const QProcessEnvironment &environment);
};
