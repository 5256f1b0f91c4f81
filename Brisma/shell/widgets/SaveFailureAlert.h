#pragma once

#include "platform/AlertPresenter.h"

// The alert after a picture could not be saved to the photo library. When the library was
// refused, it also offers the way back: this application's photo-access page.
class SaveFailureAlert
{
public:
    static AlertRequest request(const QString &title, const QString &message);
};
