#pragma once

#include <QString>

// One expert-mode slider: its heading, explanation and range.
struct ExpertModeAttributeModel
{
    QString title;
    QString description;
    float minimumValue = 0;
    float maximumValue = 0;
    // Only the guidance scale: its pop-up ticks each time the value reaches a new whole number.
    bool isSliderWithSteps = false;

    static ExpertModeAttributeModel steps();
    static ExpertModeAttributeModel cfgScale();
};
