#pragma once

#include <QSizeF>

// What the custom-size sheet reports: each new width × height in pixels as a slider reaches a
// new step. Closing the sheet reports nothing.
class CustomAspectRatioDelegate
{
public:
    virtual ~CustomAspectRatioDelegate() = default;

    virtual void didChangeCustomAspectSize(const QSizeF &size) = 0;
};
