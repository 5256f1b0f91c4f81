#pragma once

#include "cli/ParsedCommandLine.h"

#include <QStringList>

// Reads the arguments of `brisma COMMAND ...`. Every value is checked here, against the same
// limits the create screen and its expert panel impose, so that a wrong value is a usage
// error and never a request.
class CommandLineParser
{
public:
    // The arguments as the process received them, the program name first.
    static ParsedCommandLine parse(const QStringList &arguments);

    // Whether the arguments name a command (or ask for help) rather than starting the
    // application's window.
    static bool namesCommand(const QStringList &arguments);

    // The values --engine and --sampler accept, in catalogue order.
    static QStringList engineServiceIds();
    static QStringList samplerNames();

    // The longest prompt the create screen accepts.
    static constexpr int maximumPromptLength = 500;
};
