/*
 * Answers the device queries with the three strings given to the constructor, which no setter
 * changes afterwards; the system version is empty unless the test passes one.
 */
#pragma once

#include "platform/ui/DeviceInfo.h"

// Test double: a device with the names a test chose.
class FixedDeviceInfo : public DeviceInfo
{
public:
    FixedDeviceInfo(const QString &name, const QString &systemName, const QString &systemVersion = {})
        : m_name(name)
        , m_systemName(systemName)
        , m_systemVersion(systemVersion)
    {
    }

    QString name() const override { return m_name; }
    QString systemName() const override { return m_systemName; }
    QString systemVersion() const override { return m_systemVersion; }

private:
    QString m_name;
    QString m_systemName;
    QString m_systemVersion;
};
