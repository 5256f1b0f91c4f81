#pragma once

#include "platform/ui/DeviceInfo.h"

// This machine: its host name and the operating system it runs.
class SystemDeviceInfo : public DeviceInfo
{
public:
    QString name() const override;
    QString systemName() const override;
    QString systemVersion() const override;
};
