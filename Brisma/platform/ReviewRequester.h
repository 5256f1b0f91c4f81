#pragma once

// The system's in-app rating request. The platform may decline to show anything.
class ReviewRequester
{
public:
    virtual ~ReviewRequester() = default;
    virtual void requestReview() = 0;
};
