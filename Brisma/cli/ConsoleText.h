#pragma once

#include <QString>

// Text as it may reach a terminal. Whatever a server sent can carry escape sequences or control
// characters that move the cursor, retitle the window or rewrite what the user already sees.
class ConsoleText
{
public:
    // The text without control characters (C0, DEL and C1, escape sequences' introducers among
    // them); line breaks stay, so that a text of several lines keeps its shape.
    static QString printable(const QString &text);
};
