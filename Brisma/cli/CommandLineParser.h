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

    // Whether the arguments are the command line's rather than the application window's. The
    // window takes no arguments, the toolkit's options, or a picture file to open; any other
    // first word is the command line's, where a word that names no command is a usage error.
    static bool namesCommand(const QStringList &arguments);
    // An existing file in a picture format the application reads.
    static bool isPictureToOpen(const QString &path);

    // The values --engine and --sampler accept, in catalogue order.
    static QStringList engineServiceIds();
    static QStringList samplerNames();

    // The longest prompt the create screen accepts.
    static constexpr int maximumPromptLength = 500;
};
