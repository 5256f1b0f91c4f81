#pragma once

#include "platform/DesktopColorScheme.h"

// The freedesktop appearance setting ("org.freedesktop.appearance" "color-scheme"), read from the
// desktop portal on the session bus. No bus, no portal or no preference: none.
class PortalColorScheme : public DesktopColorScheme
{
public:
    void read(QObject *context, Answer answer) override;

    // The setting's value as the portal sends it: 1 prefers dark, 2 prefers light.
    static Preference fromSetting(const QVariant &value);
};
