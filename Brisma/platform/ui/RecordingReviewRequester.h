#pragma once

#include "platform/ReviewRequester.h"

// Test double: counts the rating requests.
class RecordingReviewRequester : public ReviewRequester
{
public:
    void requestReview() override { ++m_requests; }
    int requestCount() const { return m_requests; }

private:
    int m_requests = 0;
};
