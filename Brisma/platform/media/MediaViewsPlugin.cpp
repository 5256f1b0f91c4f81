/*
 * Creates the Qt-backed video, PDF and camera objects behind the plug-in interface. Each factory
 * hands its new object to the given parent, which deletes it; with a null parent the caller has
 * to. Cameras are looked up on every query.
 */
#include "platform/media/MediaViewsPlugin.h"

#include "platform/media/MultimediaCameraSession.h"
#include "platform/media/MultimediaVideoPlayback.h"
#include "platform/media/PdfDocumentPages.h"

#include <QCameraDevice>
#include <QMediaDevices>

VideoPlayback *MediaViewsPlugin::playVideo(
    const QString &path, bool muted, VideoPlayback::Handlers handlers, QObject *parent)
{
    return new MultimediaVideoPlayback(path, muted, std::move(handlers), parent);
}

DocumentPages *MediaViewsPlugin::createDocumentPages(QWidget *parent)
{
    return new PdfDocumentPages(parent);
}

bool MediaViewsPlugin::hasCamera()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

CameraSession *MediaViewsPlugin::createCameraSession(CameraSession::Handlers handlers, QObject *parent)
{
    return new MultimediaCameraSession(std::move(handlers), parent);
}
