#pragma once

#include "platform/sdk/AnalyticsSdk.h"

// Notes its configuration in the development log; nothing leaves the device.
class StandInAnalyticsSdk : public AnalyticsSdk
{
public:
    void configure(const QString &configurationFile) override;
};
