/*
 * Plays the photo library in memory: a request or save made while the permission is undetermined
 * counts one prompt and takes on the scripted answer. The state changes at once, but the answer is
 * queued under the caller's context, or under this object when none is given.
 */
#include "platform/ui/FakePhotoLibrary.h"

#include "platform/MainQueue.h"

void FakePhotoLibrary::requestAuthorization(QObject *context, AuthorizationHandler handler)
{
    if (m_status == PhotoAuthorizationStatus::NotDetermined) {
        ++m_prompts;
        m_status = m_promptAnswer;
    }
    const PhotoAuthorizationStatus status = m_status;
    MainQueue::shared().async(context ? context : this, [handler, status] {
        if (handler)
            handler(status);
    });
}

void FakePhotoLibrary::saveImage(const QImage &image, QObject *context, SaveCompletion completion)
{
    const auto finish = [this, image, context, completion] {
        std::optional<QString> error;
        const bool allowed = m_status == PhotoAuthorizationStatus::Authorized
            || m_status == PhotoAuthorizationStatus::Limited;
        if (!allowed)
            error = QStringLiteral("Tolvane.Ai does not have access to your photos.");
        else if (m_nextError)
            error = std::exchange(m_nextError, std::nullopt);
        else
            m_saved.append(image);
        MainQueue::shared().async(context ? context : this, [completion, error] {
            if (completion)
                completion(error);
        });
    };
    if (m_status == PhotoAuthorizationStatus::NotDetermined) {
        ++m_prompts;
        m_status = m_promptAnswer;
    }
    finish();
}
