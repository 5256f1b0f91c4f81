#pragma once

#include "core/model/NumberOfOutputImages.h"

// What the number-of-images picker reports: the count the user tapped. The picker stays open.
class NumberOfImageCountDelegate
{
public:
    virtual ~NumberOfImageCountDelegate() = default;

    virtual void didSelectNumberOfImagesForOutput(NumberOfOutputImages numberOfImage) = 0;
};
