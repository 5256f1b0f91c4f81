#pragma once

#include "platform/ui/CameraSession.h"

#include <QObject>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QVideoSink;

// The default camera with Qt Multimedia: its preview frames as pictures, and still captures.
class MultimediaCameraSession : public QObject, public CameraSession
{
public:
    MultimediaCameraSession(Handlers handlers, QObject *parent);
    ~MultimediaCameraSession() override;

    void start() override;
    void stop() override;
    void capture() override;
    bool isReadyForCapture() const override;

private:
    Handlers m_handlers;
    QCamera *m_camera;
    QMediaCaptureSession *m_session;
    QImageCapture *m_capture;
    QVideoSink *m_sink;
};
