#pragma once

#include "platform/ui/PhotoLibrary.h"

#include <QList>
#include <QObject>

// Test double for the photo library: a settable permission, a scripted answer to the permission
// prompt, and the pictures it was asked to save. Answers come later on the main queue.
class FakePhotoLibrary : public QObject, public PhotoLibrary
{
    Q_OBJECT

public:
    PhotoAuthorizationStatus authorizationStatus() const override { return m_status; }
    void requestAuthorization(QObject *context, AuthorizationHandler handler) override;
    void saveImage(const QImage &image, QObject *context, SaveCompletion completion) override;

    void setAuthorizationStatus(PhotoAuthorizationStatus status) { m_status = status; }
    // What the user picks when the prompt comes (it comes only while not determined).
    void answerPromptWith(PhotoAuthorizationStatus answer) { m_promptAnswer = answer; }
    void failNextSaveWith(const QString &error) { m_nextError = error; }

    int promptCount() const { return m_prompts; }
    QList<QImage> savedImages() const { return m_saved; }

private:
    PhotoAuthorizationStatus m_status = PhotoAuthorizationStatus::NotDetermined;
    PhotoAuthorizationStatus m_promptAnswer = PhotoAuthorizationStatus::Authorized;
    std::optional<QString> m_nextError;
    int m_prompts = 0;
    QList<QImage> m_saved;
};
