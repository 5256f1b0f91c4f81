#include "core/GenerationRequest.h"

#include "core/APIManager.h"
#include "core/GenerationRun.h"
#include "core/ServiceMessages.h"

GenerationRun *GenerationRequest::start(QObject *context,
    const WeakDelegate<AIArtGeneratorDelegate> &delegate, const QString &composedPrompt,
    const StabilityAiData &stabilityData)
{
    if (!APIManager::shared().isReachable()) {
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
    const QString message = error.message.value_or(ServiceMessages::somethingWentWrong());
    if (error.statusCode == 0)
        return message;
    return QStringLiteral("%1 (HTTP status %2)").arg(message).arg(error.statusCode);
}
