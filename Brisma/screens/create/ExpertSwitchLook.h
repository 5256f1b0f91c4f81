#pragma once

class CustomSwitch;
class QWidget;

// The look of the switches of expert mode: on in "appBlueColor", off in "appTextUltraLightGray",
// fully rounded, the thumb showing the picture "Ellipse 20", toggling in 0.25 s.
class ExpertSwitchLook
{
public:
    // Colours are taken in the interface style of `context`.
    static void apply(CustomSwitch *customSwitch, const QWidget *context);
};
