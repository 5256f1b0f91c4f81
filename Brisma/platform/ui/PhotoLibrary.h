#pragma once

#include "platform/ui/PhotoAuthorizationStatus.h"

#include <QImage>
#include <functional>
#include <optional>

class QObject;

// The user's photo library: its permission, and saving pictures into it. Every answer comes later
// on the main thread; nothing runs once `context` is gone.
class PhotoLibrary
{
public:
    using AuthorizationHandler = std::function<void(PhotoAuthorizationStatus status)>;
    // An error message for the user, or nothing when the picture was saved.
    using SaveCompletion = std::function<void(const std::optional<QString> &error)>;

    virtual ~PhotoLibrary() = default;

    virtual PhotoAuthorizationStatus authorizationStatus() const = 0;
    // Asks the user when the status is not determined yet; otherwise answers the status as it is.
    virtual void requestAuthorization(QObject *context, AuthorizationHandler handler) = 0;
    // Saves the picture into the saved-photos album, asking for permission first when it was
    // never asked.
    virtual void saveImage(const QImage &image, QObject *context, SaveCompletion completion) = 0;
    // What to tell the user once a picture was saved: where it went, when that is known.
    virtual QString savedMessage() const { return QStringLiteral("The picture was saved."); }
};
