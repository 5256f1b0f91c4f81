#pragma once

#include "platform/sdk/KeyboardAvoidanceManager.h"

// Keeps the enabled state it is given; there is no on-screen keyboard to avoid on this platform.
class StandInKeyboardAvoidanceManager : public KeyboardAvoidanceManager
{
public:
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }

private:
    bool m_enabled = false;
};
