#pragma once

#include "core/model/CutOutModel.h"

#include <QString>

// How the generation view models tell their screen what happened. Implemented by screens
// (QObjects) and held weakly through WeakDelegate. Every call arrives on the main thread.
class AIArtGeneratorDelegate
{
public:
    virtual ~AIArtGeneratorDelegate() = default;

    // A generation could not be started or produced no result; the message may be empty.
    virtual void generationFailed(const QString &message) = 0;
    // A generation produced a result (`success` true).
    virtual void generationFinished(const CutOutModel &reply) = 0;
    // The user cancelled the generation: nothing was made or stored, and nothing is to be shown.
    virtual void generationCancelled() { }
    // The style catalogue was replaced. The result screens have no catalogue and ignore it.
    virtual void stylesLoaded() { }
    // The example ideas were replaced. The result screens ignore it too.
    virtual void ideasLoaded() { }
};
