#pragma once

#include <QString>

// The text `brisma --help` and `brisma help COMMAND` print.
class CommandLineHelp
{
public:
    // topic: a command word, or empty for the overview.
    static QString text(const QString &topic);
    // The line added under every usage error.
    static QString pointer();
};
