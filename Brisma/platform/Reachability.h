#pragma once

// Whether the device can currently reach its services; replaceable in tests.
class Reachability
{
public:
    virtual ~Reachability() = default;
    virtual bool isReachable() const = 0;
};
