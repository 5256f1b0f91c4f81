#pragma once

#include "cli/CommandLineInvocation.h"

#include <QString>
#include <optional>

// The outcome of reading the arguments: a checked invocation, or the usage error that stops
// the run before anything is opened or sent.
struct ParsedCommandLine
{
    std::optional<CommandLineInvocation> invocation;
    QString usageError;

    bool ok() const { return invocation.has_value(); }
};
