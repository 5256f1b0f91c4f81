/*
 * Supplies the current time in UTC from the system clock.
 */
#pragma once

#include "platform/Clock.h"

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};
