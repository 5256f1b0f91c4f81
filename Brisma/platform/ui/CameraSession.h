#pragma once

#include <QImage>
#include <QString>
#include <functional>

// The device camera, made by the media plug-in for the camera screen: a live preview, readiness
// for a picture, and the picture taken, all reported through the handlers it was made with.
class CameraSession
{
public:
    struct Handlers
    {
        std::function<void(const QImage &)> frame;
        std::function<void(bool ready)> readyForCapture;
        std::function<void(const QImage &)> captured;
        std::function<void(const QString &message)> captureFailed;
        std::function<void(const QString &message)> cameraFailed;
    };

    virtual ~CameraSession() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void capture() = 0;
    virtual bool isReadyForCapture() const = 0;
};
