#include "platform/ui/SystemDeviceInfo.h"

#include <QSysInfo>

QString SystemDeviceInfo::name() const
{
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("Computer") : host;
}

QString SystemDeviceInfo::systemName() const
{
    // "Debian GNU/Linux 12 (bookworm)" says more to a supporter than the kernel's name.
    const QString pretty = QSysInfo::prettyProductName();
    return pretty.isEmpty() ? QSysInfo::kernelType() : pretty;
}

QString SystemDeviceInfo::systemVersion() const
{
    return QSysInfo::productVersion();
}
