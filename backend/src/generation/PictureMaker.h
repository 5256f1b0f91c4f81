#pragma once

#include "generation/GenerationOutcome.h"

#include <QString>

class GenerationJob;

// Where the pictures of a job are made: this machine's painter, or one diffusion server. make()
// runs on a lane thread of its own, reports progress to the job and stops soon after the job is
// cancelled.
class PictureMaker
{
public:
    virtual ~PictureMaker() = default;

    virtual GenerationOutcome make(GenerationJob &job) = 0;
    // How messages name it ("the diffusion server http://gpu-1:7860/").
    virtual QString name() const = 0;
};
