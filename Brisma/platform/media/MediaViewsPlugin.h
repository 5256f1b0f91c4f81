#pragma once

#include "platform/ui/MediaPlugin.h"

#include <QObject>

// The media plug-in: video through Qt Multimedia, PDF pages through Qt PDF, and the camera.
class MediaViewsPlugin : public QObject, public MediaPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MediaPlugin_iid)
    Q_INTERFACES(MediaPlugin)

public:
    VideoPlayback *playVideo(
        const QString &path, bool muted, VideoPlayback::Handlers handlers, QObject *parent) override;
    DocumentPages *createDocumentPages(QWidget *parent) override;
    bool hasCamera() override;
    CameraSession *createCameraSession(CameraSession::Handlers handlers, QObject *parent) override;
};
