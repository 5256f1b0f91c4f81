#pragma once

#include <QAccessible>

class QObject;
class QString;

// Gives marked widgets (AccessibleMarks) their accessible interfaces: collections as lists of
// items, item widgets as list items, decorations hidden, containers in the part they play.
// Installed once, on the first mark; Qt asks it before its own widget interfaces.
class AccessibleFactory
{
public:
    static void install();
    static QAccessibleInterface *make(const QString &className, QObject *object);
};
