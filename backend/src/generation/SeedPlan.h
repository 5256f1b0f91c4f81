#pragma once

#include <QList>
#include <QtGlobal>

// The seed of every picture of one request: the requested seed, or one the server picks when it is
// 0, then the next numbers for the following pictures. 0 is skipped, since a seed of 0 shown to a
// user would mean "pick one" when the request is made again.
class SeedPlan
{
public:
    static QList<qint64> seeds(qint64 requested, int count);
    // A random seed that fits the 32 bits most diffusion servers use.
    static qint64 pick();
};
