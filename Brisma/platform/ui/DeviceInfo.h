#pragma once

#include <QString>

// The device's name and its system, as a support mail reports them.
class DeviceInfo
{
public:
    virtual ~DeviceInfo() = default;

    virtual QString name() const = 0; // the name the user gave the machine
    virtual QString systemName() const = 0; // the operating system
    virtual QString systemVersion() const = 0;
};
