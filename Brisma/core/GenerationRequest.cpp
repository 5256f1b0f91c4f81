/*
 * Sends one generation through APIManager and reports the outcome to the delegate. Being offline,
 * a refused reply and a transport error end in generationFailed, an accepted reply in
 * generationFinished. The delegate is held weakly and looked up again when an answer arrives, so
 * one that has gone by then is not called.
 */
#include "core/GenerationRequest.h"

#include "core/APIManager.h"
#include "core/ParameterType.h"
#include "core/ServiceMessages.h"
#include "platform/Diagnostics.h"

void GenerationRequest::start(QObject *context, const WeakDelegate<AIArtGeneratorDelegate> &delegate,
    const QString &composedPrompt, const StabilityAiData &stabilityData)
{
    APIManager &api = APIManager::shared();
    if (!api.isReachable()) {
        if (AIArtGeneratorDelegate *listener = delegate.get())
            listener->generationFailed(ServiceMessages::noInternet());
        return;
    }

    const QVariantMap parameters = ParameterType::textWithImage(composedPrompt, stabilityData).parameters();
    qCDebug(lcDiagnostics) << "parameterType " << parameters;

    // Stays empty for a generation from text alone; otherwise it holds the prepared picture, not
    // the original.
    std::optional<QImage> startingImage;
    if (stabilityData.inputImage)
        startingImage = APIManager::preparedForUpload(*stabilityData.inputImage);

    api.uploadGeneration(
        composedPrompt, parameters, startingImage, context,
        [](float fraction) { qCDebug(lcDiagnostics) << "Upload progress" << fraction; },
        [delegate](const std::optional<CutOutModel> &reply) {
            AIArtGeneratorDelegate *listener = delegate.get();
            if (!listener)
                return;
            // success is optional: a reply without it gets the general message, as no reply does.
            // Only an explicit false passes on the reply's own error text.
            if (!reply || !reply->success)
                listener->generationFailed(ServiceMessages::somethingWentWrong());
            else if (!*reply->success)
                listener->generationFailed(reply->error.value_or(QString()));
            else
                listener->generationFinished(*reply);
        },
        [delegate](const ErrorObject &error) {
            if (AIArtGeneratorDelegate *listener = delegate.get())
                listener->generationFailed(failureText(error));
        });
}

QString GenerationRequest::failureText(const ErrorObject &error)
{
    // A rejected status is already named in the client's message.
    return error.message.value_or(ServiceMessages::somethingWentWrong());
}
