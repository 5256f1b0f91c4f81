#pragma once

#include "core/model/AIStabileEngine.h"
#include "core/model/PopUpListType.h"
#include "core/model/SamplerEngine.h"
#include "screens/create/TouchPhase.h"

// What the expert-mode pop-ups report: the engine or sampler chosen from a list, a new whole
// step of the steps or CFG-scale slider, and the pop-up closing. The panel receives these from
// its pop-ups and forwards each one to the create screen.
class PopUpDataDelegate
{
public:
    virtual ~PopUpDataDelegate() = default;

    virtual void didSelectStableEngine(AIArtDataModel::AIStabileEngine engine) = 0;
    // type is steps or cfgScale; steps is the new whole value; event is the touch's phase.
    virtual void didChangeSteps(PopUpListType type, int steps, TouchPhase event) = 0;
    virtual void didSelectSamplerEngine(AIArtDataModel::SamplerEngine sampler) = 0;
    virtual void didDismissPopUp() = 0;
};
