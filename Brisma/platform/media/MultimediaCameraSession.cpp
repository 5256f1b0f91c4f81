/*
 * Joins a camera, a still capture and a video sink in one capture session and forwards their
 * signals to the caller's handlers. Preview frames arrive as images, and a still capture reports
 * its outcome later through captured or captureFailed. Starting and stopping act on the camera
 * alone; the other objects live as long as this one.
 */
#include "platform/media/MultimediaCameraSession.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QVideoFrame>
#include <QVideoSink>

MultimediaCameraSession::MultimediaCameraSession(Handlers handlers, QObject *parent)
    : QObject(parent)
    , m_handlers(std::move(handlers))
    , m_camera(new QCamera(this))
    , m_session(new QMediaCaptureSession(this))
    , m_capture(new QImageCapture(this))
    , m_sink(new QVideoSink(this))
{
    m_session->setCamera(m_camera);
    m_session->setImageCapture(m_capture);
    m_session->setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        // Handlers are optional, and calling an empty std::function would throw, so each lambda
        // tests its own first.
        if (m_handlers.frame)
            m_handlers.frame(frame.toImage());
    });
    connect(m_capture, &QImageCapture::readyForCaptureChanged, this, [this](bool ready) {
        if (m_handlers.readyForCapture)
            m_handlers.readyForCapture(ready);
    });
    connect(m_capture, &QImageCapture::imageCaptured, this, [this](int, const QImage &image) {
        if (m_handlers.captured)
            m_handlers.captured(image);
    });
    connect(m_capture, &QImageCapture::errorOccurred, this,
        [this](int, QImageCapture::Error, const QString &message) {
            if (m_handlers.captureFailed)
                m_handlers.captureFailed(message);
        });
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &message) {
        if (m_handlers.cameraFailed)
            m_handlers.cameraFailed(message);
    });
}

MultimediaCameraSession::~MultimediaCameraSession()
{
    // Nothing more goes to the screen that is closing.
    m_handlers = {};
    // Signals raised while stopping still reach the lambdas, which find the handlers already
    // emptied and do nothing.
    m_camera->stop();
}

void MultimediaCameraSession::start()
{
    m_camera->start();
}

void MultimediaCameraSession::stop()
{
    m_camera->stop();
}

void MultimediaCameraSession::capture()
{
    // Returns before the picture exists; callers wait for the handler.
    m_capture->capture();
}

bool MultimediaCameraSession::isReadyForCapture() const
{
    return m_capture->isReadyForCapture();
}
