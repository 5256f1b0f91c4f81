#pragma once

#include <QString>

// How tall a thing really is, in metres, from its name: a balloon towers over a tulip, a whale over
// a boat. Things of unknown size count as half a metre.
class RealSize
{
public:
    static double metres(const QString &name);
};
