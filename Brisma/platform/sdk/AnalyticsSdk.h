#pragma once

#include <QString>

// The analytics and app-configuration service, configured once at start-up.
class AnalyticsSdk
{
public:
    virtual ~AnalyticsSdk() = default;
    // Configures from the service's configuration file; empty means its default file.
    virtual void configure(const QString &configurationFile = {}) = 0;
};
