#pragma once

// Keeps the focused text field clear of the on-screen keyboard. Enabled once at start-up.
class KeyboardAvoidanceManager
{
public:
    virtual ~KeyboardAvoidanceManager() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};
