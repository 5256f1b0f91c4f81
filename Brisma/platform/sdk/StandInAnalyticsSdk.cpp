/*
 * Logs the configuration file's name at debug level, or "(default)" when the name is empty.
 */
#include "platform/sdk/StandInAnalyticsSdk.h"

#include "platform/Diagnostics.h"

void StandInAnalyticsSdk::configure(const QString &configurationFile)
{
    qCDebug(lcDiagnostics) << "analytics configured"
                           << (configurationFile.isEmpty() ? "(default)" : configurationFile);
}
