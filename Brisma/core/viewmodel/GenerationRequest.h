#pragma once

#include "core/model/ErrorObject.h"
#include "core/model/StabilityAiData.h"
#include "core/viewmodel/AIArtGeneratorDelegate.h"
#include "platform/WeakDelegate.h"

#include <QObject>
#include <QString>

class GenerationRun;

// The one road of every generation, shared by the create screen's and the result screen's
// view models: check the network, send the composed prompt with the record's parameters and
// starting image, and tell the delegate how it ended. The reply is bound to the context (the
// view model): once that is gone, the reply is dropped.
class GenerationRequest
{
public:
    // The generation on its way (for its progress and to cancel it); null when it could not start,
    // which the delegate hears.
    static GenerationRun *start(QObject *context, const WeakDelegate<AIArtGeneratorDelegate> &delegate,
        const QString &composedPrompt, const StabilityAiData &stabilityData);

    // The text a failed request hands to generationFailed: the client's message (which names a
    // rejected HTTP status, once).
    static QString failureText(const ErrorObject &error);
};
