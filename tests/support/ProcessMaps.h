#pragma once

#include <QFile>

// Whether this process has mapped a file whose path contains `part` (a library, a plug-in's
// folder): the way to see that something was or was not loaded.
inline bool processHasMapped(const char *part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(part);
}
