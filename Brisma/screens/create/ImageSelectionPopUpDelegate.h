#pragma once

// The two actions of the input-image pop-up, received by the expert-mode panel.
class ImageSelectionPopUpDelegate
{
public:
    virtual ~ImageSelectionPopUpDelegate() = default;

    virtual void didChooseReplaceImage() = 0;
    virtual void didChooseRemoveImage() = 0;
};
