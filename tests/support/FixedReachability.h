/*
 * Answers the reachability query from a stored flag, true unless told otherwise, which a test can
 * flip on the same object between calls.
 */
#pragma once

#include "platform/Reachability.h"

// A reachability answer a test sets:
// APIManager::shared().setReachability(std::make_shared<FixedReachability>(false)).
class FixedReachability : public Reachability
{
public:
    explicit FixedReachability(bool reachable = true)
        : m_reachable(reachable)
    {
    }

    bool isReachable() const override { return m_reachable; }
    void setReachable(bool reachable) { m_reachable = reachable; }

private:
    bool m_reachable;
};
