/*
 * Turns a generation away when the network is down, otherwise hands it to a new GenerationRun, and
 * words a failed request's error.
 */
#include "core/viewmodel/GenerationRequest.h"

#include "core/api/APIManager.h"
#include "core/api/ServiceMessages.h"
#include "core/viewmodel/GenerationRun.h"

GenerationRun *GenerationRequest::start(QObject *context,
    const WeakDelegate<AIArtGeneratorDelegate> &delegate, const QString &composedPrompt,
    const StabilityAiData &stabilityData)
{
    if (!APIManager::shared().isReachable()) {
        // The listener hears this failure before start returns, so the caller holds no run yet
        // when it is called.
        if (AIArtGeneratorDelegate *listener = delegate.get())
            listener->generationFailed(ServiceMessages::noInternet());
        return nullptr;
    }
    auto *run = new GenerationRun(context, delegate);
    run->start(composedPrompt, stabilityData);
    return run;
}

QString GenerationRequest::failureText(const ErrorObject &error)
{
    // A rejected status is already named in the client's message.
    return error.message.value_or(ServiceMessages::somethingWentWrong());
}
