#pragma once

class ExpertModeView;

// The expert panel's colours, icons and the texts whose look follows the interface style in
// force. Applied when the panel is built, when a switch changes what a row offers, and on every
// theme change.
class ExpertPanelLook
{
public:
    static void apply(ExpertModeView *panel);
    // The aspect-ratio buttons: the selected one in blue, the others outlined.
    static void applyToRatioButtons(ExpertModeView *panel);
};
